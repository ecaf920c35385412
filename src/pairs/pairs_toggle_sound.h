#pragma once
// The sound switch of the pairs screens. It is the game's own effects switch, so
// sound turned off in the quiz stays off here and the other way round; the state
// is also kept under `playerPref` and set as the volume of the object tagged
// "Sound". It sits on the pause menu's Sounds switch and follows the switch
// wherever it changes (the menu shows the state by its icon).
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"

namespace quiz {

class PairsToggleSound : public engine::Component {
  public:
    std::string soundObjectTag = "Sound";
    engine::Ref<engine::GameObject> soundObject;
    std::string playerPref = "SoundVolume";
    float currentState = 1;
    float volumeOn = 1;
    float volumeOff = 0;

    void Awake() override;
    void OnDestroy() override;
    void SetSound();
    void ToggleSound();

    static void Describe(engine::Fields& f);

  private:
    engine::Event<>::Connection changed_;
};

}  // namespace quiz
