// Weak stand-ins so the engine links while the scene manager is being written;
// the real definitions replace them. Delete this file once scene_manager.cpp exists.
#include <string>
#include <vector>

#include "core/object_system.h"
#include "core/scene_manager.h"

namespace engine {
[[gnu::weak]] int SceneManager::SceneCount() { return 0; }
[[gnu::weak]] void SceneManager::LoadScene(int) {}
[[gnu::weak]] void SceneManager::ApplyPendingSwitch() { ObjectSystem::EndFrame(); }
[[gnu::weak]] void SceneManager::Reset() {}
[[gnu::weak]] int SceneManager::ActiveSceneIndex() { return -1; }
[[gnu::weak]] const std::string& SceneManager::ActiveSceneName() {
    static const std::string none;
    return none;
}
[[gnu::weak]] std::vector<GameObject*> SceneManager::Roots() { return ObjectSystem::SceneRoots(); }
[[gnu::weak]] std::vector<GameObject*> SceneManager::KeptRoots() { return ObjectSystem::KeptRoots(); }
}  // namespace engine
