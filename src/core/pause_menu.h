#pragma once
// The one pause menu of every game screen (template
// "templates/GamePopups/MenuPopup"): the quiz's questions and the pairs boards
// nest the same window, switch on the rows they offer and wire those rows to
// what they do. Paths from its root:
//   Panel/Title
//   Panel/Buttons/BackToGame, Restart, BackToMainMenu, Music, Sounds, Settings, Debug, Exit
// The rows that are on close up under the title and the panel ends under the
// last one. Music and Sounds are the game's two switches, each named for what
// it switches, with an icon that shows it on or off; they follow the switches
// wherever those change (the settings page, the home speaker).
#include <memory>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/gfx/sprite.h"
#include "engine/ui/button.h"

namespace quiz {

class PauseMenu : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel, rows;
    engine::Ref<engine::Button> music, sounds;
    std::shared_ptr<engine::Sprite> musicOn, musicOff, soundsOn, soundsOff;

    // Between rows and around them, in canvas units.
    static constexpr float kRowGap = 30;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    // The switches' icons from the current state.
    void ShowSwitches();

    static void Describe(engine::Fields& f);

private:
    void LayOut();

    engine::Event<>::Connection soundsChanged_;
    bool designKnown_ = false;
    float rowsTop_ = 0, bottomPadding_ = 0, designedHeight_ = 0, designedManY_ = 0;
};

}  // namespace quiz
