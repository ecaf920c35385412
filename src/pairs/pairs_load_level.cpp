#include "pairs/pairs_load_level.h"

#include "core/sounds_controller.h"
#include "engine/core/application.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/ui/ui_event.h"

namespace quiz {

void PairsLoadLevel::Describe(engine::Fields& f) {
    f.Field("loadDelay", &PairsLoadLevel::loadDelay);
    f.Field("urlName", &PairsLoadLevel::urlName);
    f.Field("levelName", &PairsLoadLevel::levelName);
    f.Field("soundLoad", &PairsLoadLevel::soundLoad);
    f.Field("soundSourceTag", &PairsLoadLevel::soundSourceTag);
}
ENGINE_COMPONENT(PairsLoadLevel);

[[maybe_unused]] static const bool kLoadActions = [] {
    engine::UIActions::Register<PairsLoadLevel>(
        "LoadURL", [](PairsLoadLevel& c, const std::string&) { c.LoadURL(); });
    engine::UIActions::Register<PairsLoadLevel>("LoadLevel",
                                                [](PairsLoadLevel& c, const std::string& a) {
                                                    if (!a.empty()) c.levelName = a;
                                                    c.LoadLevel();
                                                });
    engine::UIActions::Register<PairsLoadLevel>(
        "RestartLevel", [](PairsLoadLevel& c, const std::string&) { c.RestartLevel(); });
    engine::UIActions::Register<PairsLoadLevel>(
        "StartGame", [](PairsLoadLevel& c, const std::string&) { c.StartGame(); });
    return true;
}();

void PairsLoadLevel::Start() {
    if (!soundSourceTag.empty()) soundSource = engine::GameObject::FindWithTag(soundSourceTag);
    gameController = engine::GameObject::FindWithTag("GameController");
}

void PairsLoadLevel::LoadURL() { Begin(Target::Url); }
void PairsLoadLevel::LoadLevel() { Begin(Target::Level); }
void PairsLoadLevel::RestartLevel() { Begin(Target::Restart); }

void PairsLoadLevel::StartGame() {
    // The scene's game object answers "StartGame" by starting; ours start on their own.
    if (!gameController) engine::Log::Debug("PairsLoadLevel: no object tagged GameController");
}

void PairsLoadLevel::Begin(Target target) {
    if (loading_) return;  // a second tap while the first load waits changes nothing
    loading_ = true;
    engine::Time::SetTimeScale(1);
    if (soundLoad) quiz::PlaySound(soundLoad->name());
    std::string name = target == Target::Url ? urlName : levelName;
    StartRoutine(Load(target, std::move(name)));
}

engine::Routine PairsLoadLevel::Load(Target target, std::string name) {
    if (loadDelay > 0) co_await engine::WaitForSecondsRealtime(loadDelay);
    loading_ = false;
    switch (target) {
        case Target::Url:
            if (!name.empty()) engine::Application::OpenURL(name);
            break;
        case Target::Level:
            engine::SceneManager::LoadScene(name);
            break;
        case Target::Restart:
            engine::SceneManager::LoadScene(engine::SceneManager::ActiveSceneIndex());
            break;
    }
}

}  // namespace quiz
