#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Transform;
class RectTransform;
class ObjectSystem;

// Behaviour attached to a GameObject. Lifecycle (driven by the engine loop):
//   Awake      once, when the component first exists on an active object (for
//              prefabs: after every field and reference of the tree is set)
//   OnEnable   each time it becomes enabled on an active object
//   Start      once, before its first Update; a component created during a frame
//              starts at the beginning of the next one
//   Update / LateUpdate   every frame while enabled and active
//   OnDisable  when disabled, deactivated or destroyed while enabled
//   OnDestroy  when the destruction is carried out at the end of the frame (only
//              for components that got Awake)
// Destroy() makes IsAlive() false and every Ref null at once; memory goes at the
// end of the frame, so a component may still touch itself after destroying itself.
class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // What the object shows (a text's string); used by the tree dump and scripts.
    virtual std::string DebugText() const { return {}; }
    // Buttons and other controls answer whether they can be used.
    virtual std::optional<bool> DebugInteractable() const { return std::nullopt; }
    // The registered name ("Image"); unregistered types give their C++ class name.
    virtual const char* TypeName() const;
    // Layout groups answer true: they set their children's positions, so a child
    // moved under one needs the layout pass again.
    virtual bool PlacesChildren() const { return false; }
    // What the UI walk needs to know of a component, answered without a cast:
    // bits of UiRole. (Casting every component to every type the walk looks for
    // was most of the cost of a frame in which little moves.)
    enum UiRole : unsigned {
        kUiGraphic = 1,
        kUiParticles = 2,
        kUiCanvasGroup = 4,
        kUiRectMask = 8,
        kUiScrollRect = 16,
        kUiCanvas = 32,
    };
    virtual unsigned UiRoles() const { return 0; }

    GameObject* gameObject() const { return owner_; }
    Transform& transform() const;
    RectTransform* rectTransform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool IsAlive() const { return detail::Handles::Valid(handle_); }
    detail::HandleId handleId() const { return handle_; }

    // Shortcuts to the owning object.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T, class... Args>
    T* AddComponent(Args&&... args) const;

    // Routines belong to this component: they stop when it is destroyed or its
    // object is deactivated (disabling the component alone leaves them running).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

private:
    friend class GameObject;
    friend class ObjectSystem;

    GameObject* owner_ = nullptr;
    detail::HandleId handle_;
    std::shared_ptr<int> routineToken_;  // routines check it before resuming
    bool enabled_ = true;
    bool awoken_ = false;
    bool onEnabled_ = false;   // OnEnable ran without a matching OnDisable
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyQueued_ = false;
    bool destroyed_ = false;   // OnDestroy done, memory waits for the frame end
};

}  // namespace engine

// The shortcuts need GameObject; it includes this header, so they live there.
#include "engine/core/game_object.h"
