#include "engine/core/scene_manager.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <nlohmann/json.hpp>
#include <fstream>
#include <optional>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object_system.h"
#include "engine/core/prefab.h"

namespace engine {

namespace {

struct Pending {
    std::shared_ptr<Prefab> prefab;  // set for LoadSceneFromPrefab
    int index = -1;
    std::string name;
    std::vector<AsyncOp<bool>> ops;
};

struct State {
    std::optional<std::vector<SceneInfo>> list;
    int activeIndex = -1;
    std::string activeName;
    std::optional<Pending> pending;
    // Set while a switch builds the new scene: a load asked for from an Awake or
    // OnEnable then waits, instead of destroying the objects being woken.
    bool switching = false;
};

State& S() {
    static State s;
    return s;
}

std::vector<SceneInfo> ReadIndex() {
    std::vector<SceneInfo> scenes;
    std::string file = "scenes/index.json";
    for (const auto& root : Resources::Roots())
        if (std::ifstream(root + "/" + file)) {
            file = root + "/" + file;
            break;
        }
    auto j = nlohmann::ordered_json::parse(std::ifstream(file), nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
        Log::Error(file + ": expected {\"scenes\": [{\"name\": ..., \"path\": ...}]}");
        return scenes;
    }
    for (const auto& s : j["scenes"]) {
        if (!s.is_object() || !s.contains("name") || !s.contains("path") || !s["name"].is_string() ||
            !s["path"].is_string()) {
            Log::Error(file + ": scene " + std::to_string(scenes.size()) + " needs a name and a path");
            scenes.push_back({});
            continue;
        }
        scenes.push_back({s["name"].get<std::string>(), s["path"].get<std::string>()});
    }
    return scenes;
}

bool ValidIndex(int index) { return index >= 0 && index < SceneManager::SceneCount(); }

// Carries a switch out now. The old scene stays when the new one cannot be read,
// so a broken file never leaves the player on an empty screen.
bool Switch(Pending& p) {
    auto& s = S();
    std::shared_ptr<Prefab> prefab = p.prefab;
    if (!prefab) {
        const SceneInfo& info = SceneManager::SceneList()[static_cast<std::size_t>(p.index)];
        prefab = Prefab::Load(info.path);
        p.name = info.name;
        if (!prefab) {
            Log::Error("LoadScene(" + std::to_string(p.index) + "): cannot load scene \"" + info.path + "\"");
            return false;
        }
    }
    s.switching = true;
    ObjectSystem::DestroySceneRoots();
#ifdef __GLIBC__
    // Hand what the old scene held back to the system: pictures decoded on worker
    // threads live in their own heaps, which glibc would otherwise keep at their
    // high-water mark, so one scene's peak would add to the next one's.
    malloc_trim(0);
#endif
    s.activeIndex = p.index;
    s.activeName = p.name;
    prefab->InstantiateRoots(nullptr, nullptr);
    SceneManager::sceneLoaded.Raise(s.activeIndex, s.activeName);
    s.switching = false;
    return true;
}

void Request(Pending p, bool deferAlways) {
    auto& s = S();
    if (!deferAlways && !s.switching && !ObjectSystem::InFrame() && !ObjectSystem::Iterating()) {
        Switch(p);
        for (auto& op : p.ops) op.Complete(true);
        return;
    }
    // The last request of a frame wins; whoever waited on an earlier one hears
    // about the scene that was actually loaded.
    if (s.pending) {
        for (auto& op : s.pending->ops) p.ops.push_back(op);
    }
    s.pending = std::move(p);
}

}  // namespace

void SceneManager::LoadScene(int index) {
    if (!ValidIndex(index)) {
        Log::Error("LoadScene: no scene with index " + std::to_string(index) + " (" + std::to_string(SceneCount()) +
                   " in the list)");
        return;
    }
    Request(Pending{nullptr, index, {}, {}}, false);
}

void SceneManager::LoadScene(std::string_view name) {
    const auto& list = SceneList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].name == name) {
            LoadScene(static_cast<int>(i));
            return;
        }
    }
    Log::Error("LoadScene: no scene named \"" + std::string(name) + "\"");
}

AsyncOp<bool> SceneManager::LoadSceneAsync(int index) {
    AsyncOp<bool> op;
    if (!ValidIndex(index)) {
        Log::Error("LoadSceneAsync: no scene with index " + std::to_string(index));
        op.Complete(false);
        return op;
    }
    Request(Pending{nullptr, index, {}, {op}}, true);
    return op;
}

void SceneManager::LoadSceneFromPrefab(std::shared_ptr<Prefab> prefab, std::string name) {
    if (!prefab) {
        Log::Error("LoadSceneFromPrefab: no prefab for \"" + name + "\"");
        return;
    }
    Request(Pending{std::move(prefab), -1, std::move(name), {}}, false);
}

int SceneManager::ActiveSceneIndex() { return S().activeIndex; }
const std::string& SceneManager::ActiveSceneName() { return S().activeName; }

void SceneManager::DontDestroyOnLoad(GameObject* object) {
    if (!object || !object->IsAlive()) return;
    ObjectSystem::Keep(object->root());
}

std::vector<GameObject*> SceneManager::Roots() {
    std::vector<GameObject*> out;
    for (GameObject* r : ObjectSystem::SceneRoots())
        if (r->IsAlive()) out.push_back(r);
    return out;
}

std::vector<GameObject*> SceneManager::KeptRoots() {
    std::vector<GameObject*> out;
    for (GameObject* r : ObjectSystem::KeptRoots())
        if (r->IsAlive()) out.push_back(r);
    return out;
}

const std::vector<SceneInfo>& SceneManager::SceneList() {
    auto& s = S();
    if (!s.list) s.list = ReadIndex();
    return *s.list;
}

void SceneManager::SetSceneList(std::vector<SceneInfo> scenes) { S().list = std::move(scenes); }

int SceneManager::SceneCount() { return static_cast<int>(SceneList().size()); }

bool SceneManager::HasPendingSwitch() { return S().pending.has_value(); }

void SceneManager::ApplyPendingSwitch() {
    auto& s = S();
    ObjectSystem::EndFrame();
    if (!s.pending) return;
    Pending p = std::move(*s.pending);
    s.pending.reset();
    const bool ok = Switch(p);
    for (auto& op : p.ops) op.Complete(ok);
}

void SceneManager::Reset() {
    auto& s = S();
    s.pending.reset();
    s.switching = false;
    s.activeIndex = -1;
    s.activeName.clear();
    s.list.reset();
}

}  // namespace engine
