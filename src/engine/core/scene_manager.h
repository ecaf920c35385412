#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/async_op.h"
#include "engine/core/event.h"

namespace engine {

class GameObject;
class Prefab;

struct SceneInfo {
    std::string name;
    std::string path;  // prefab path, e.g. "scenes/menu"
};

// Scenes by build index, as listed in assets/scenes/index.json. Loading replaces
// every root object except those kept with DontDestroyOnLoad. A load requested
// during a frame happens at its end; outside a frame it happens at once.
class SceneManager {
public:
    static void LoadScene(int index);
    static void LoadScene(std::string_view name);
    // Completes (true) on a later frame once the scene is in; false for a bad index.
    static AsyncOp<bool> LoadSceneAsync(int index);
    // For tests: a scene from a prefab instead of the list (same timing rules).
    static void LoadSceneFromPrefab(std::shared_ptr<Prefab> prefab, std::string name);

    // Raised after a scene's objects exist (after their Awake/OnEnable).
    static inline Event<int /*index*/, const std::string& /*name*/> sceneLoaded;

    static int ActiveSceneIndex();  // -1 before the first load
    static const std::string& ActiveSceneName();
    static void DontDestroyOnLoad(GameObject* object);  // keeps the object's whole root
    static std::vector<GameObject*> Roots();  // the active scene's live roots
    static std::vector<GameObject*> KeptRoots();

    static const std::vector<SceneInfo>& SceneList();  // read from index.json once
    static void SetSceneList(std::vector<SceneInfo> scenes);
    static int SceneCount();

    static bool HasPendingSwitch();
    // Called by the engine loop at the very end of a frame.
    static void ApplyPendingSwitch();
    // Forgets the active scene and any pending switch (tests, shutdown).
    static void Reset();
};

}  // namespace engine
