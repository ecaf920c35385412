/*
 * Loads a named scene or reloads the current one, after an optional delay. Both public calls go
 * through Begin, which blocks repeats, resets the time scale and starts the Load routine.
 */
#include "pairs/pairs_load_level.h"

#include "core/sounds_controller.h"
#include "engine/core/application.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"

namespace quiz {

void PairsLoadLevel::Describe(engine::Fields& f) {
    f.Field("loadDelay", &PairsLoadLevel::loadDelay);
    f.Field("levelName", &PairsLoadLevel::levelName);
    f.Field("soundLoad", &PairsLoadLevel::soundLoad);
    f.Field("soundSourceTag", &PairsLoadLevel::soundSourceTag);
}
ENGINE_COMPONENT(PairsLoadLevel);

void PairsLoadLevel::Start() {
    if (!soundSourceTag.empty()) soundSource = engine::GameObject::FindWithTag(soundSourceTag);
}

void PairsLoadLevel::LoadLevel() { Begin(Target::Level); }
void PairsLoadLevel::RestartLevel() { Begin(Target::Restart); }

void PairsLoadLevel::Begin(Target target) {
    if (loading_) return;  // a second tap while the first load waits changes nothing
    loading_ = true;
    // The press may come from a paused game, whose time scale is 0.
    engine::Time::SetTimeScale(1);
    if (soundLoad) quiz::PlaySound(soundLoad->name());
    StartRoutine(Load(target, levelName));
}

// The name is passed by value, so the waiting routine keeps its own copy.
engine::Routine PairsLoadLevel::Load(Target target, std::string name) {
    // Waits in real time, so the delay does not depend on the time scale.
    if (loadDelay > 0) co_await engine::WaitForSecondsRealtime(loadDelay);
    loading_ = false;
    switch (target) {
        case Target::Level:
            engine::SceneManager::LoadScene(name);
            break;
        case Target::Restart:
            engine::SceneManager::LoadScene(engine::SceneManager::ActiveSceneIndex());
            break;
    }
}

}  // namespace quiz
