#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/event.h"

namespace engine {

class GameObject;
class Component;

// Drives the lifecycle of every object and component. The engine loop calls, in
// frame order:
//   BeginFrame()        first thing in a frame (scene loads requested from now on
//                       wait for the end of the frame)
//   StartPending()      Start of components that have not started yet
//   UpdateAll()         Update
//   LateUpdateAll()     LateUpdate
//   FlushDestroyed()    deferred destruction (after the end-of-frame routines)
//   SceneManager::ApplyPendingSwitch()   ends the frame
// Every loop walks indices over lists that only grow during a frame and re-checks
// each entry before calling into it; nothing is freed until FlushDestroyed.
class ObjectSystem {
public:
    static void BeginFrame();
    static void StartPending();
    static void UpdateAll();
    static void LateUpdateAll();
    static void FlushDestroyed();
    static void SendApplicationPause(bool paused);
    static void SendApplicationQuit();
    // Raised once every component has heard OnApplicationPause / OnApplicationQuit,
    // for work that must come after what they saved (the preference store's
    // checkpoint).
    static inline Event<bool> afterApplicationPause;
    static inline Event<> afterApplicationQuit;
    // Destroys every object, kept ones included, and frees them (shutdown, tests).
    static void DestroyAll();

    static bool InFrame();
    static void EndFrame();  // called by SceneManager::ApplyPendingSwitch
    static bool Iterating();  // inside one of the loops above

    static std::size_t ObjectCount();     // live objects
    static std::size_t ComponentCount();  // live components

    // Scene bookkeeping for SceneManager and the lookups.
    static const std::vector<GameObject*>& SceneRoots();
    static const std::vector<GameObject*>& KeptRoots();
    static void Keep(GameObject* root);
    static void DestroySceneRoots();  // all roots not kept, carried out at once

    // Suspends Awake/OnEnable while a prefab tree is being built; the outermost
    // Resume() wakes the given roots.
    static void SuspendAwake();
    static void ResumeAwake(const std::vector<GameObject*>& roots);
    static bool AwakeSuspended();

private:
    friend class GameObject;
    friend class Component;
    static void OnObjectCreated(GameObject* o, GameObject* parent);
    static void OnComponentAttached(Component* c);
    static void Wake(GameObject* object);  // Awake/OnEnable down an active subtree
    static void Sleep(GameObject* object);  // OnDisable down a subtree going inactive
    static void EnableComponent(Component* c);
    static void DisableComponent(Component* c);
    static void MarkDestroyed(GameObject* object);
    static void MarkDestroyed(Component* c);
    static void CarryOut(GameObject* object);  // OnDisable/OnDestroy, unlink, to the graveyard
    static void CarryOut(Component* c);
    static void AddRoot(GameObject* object);
    static void RemoveRoot(GameObject* object);
    static void FreeGraveyard();
};

}  // namespace engine
