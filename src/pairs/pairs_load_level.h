#pragma once
// Scene changes of the pairs screens: after `loadDelay` seconds (with the load
// sound playing) load a scene by name or reload this one.
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace quiz {

class PairsLoadLevel : public engine::Component {
  public:
    float loadDelay = 1;
    std::string levelName;
    std::shared_ptr<engine::AudioClip> soundLoad;
    std::string soundSourceTag = "Sound";
    engine::Ref<engine::GameObject> soundSource;

    void Start() override;
    void LoadLevel();
    void RestartLevel();

    static void Describe(engine::Fields& f);

  private:
    enum class Target { Level, Restart };
    void Begin(Target target);
    engine::Routine Load(Target target, std::string name);
    bool loading_ = false;
};

}  // namespace quiz
