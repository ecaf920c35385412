#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {

// A node of the scene tree: a name, tag, layer, active flag, parent and ordered
// children, a Transform (a RectTransform for UI objects) and components.
//
// Lookup: FindChild(name) checks direct children, Find("A/B[1]/C") walks a path
// relative to this object ("[i]" picks the i-th of same-named siblings), and the
// static FindInScene(path) starts from the active scene's roots and the objects
// kept across scene loads. (A member and a static function cannot share the name
// Find, so the scene-wide one is FindInScene.)
//
// Objects and components marked for destruction are skipped by every lookup but
// stay in their parent's children() until the end of the frame, so loops that
// destroy children by index work.
class GameObject {
public:
    static GameObject* Create(std::string name, GameObject* parent = nullptr, bool rect = false);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    void SetActive(bool active);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;

    GameObject* parent() const { return parent_; }
    GameObject* root();
    // Keeps the local placement unless worldPositionStays.
    void SetParent(GameObject* parent, bool worldPositionStays = false);
    const std::vector<GameObject*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const GameObject* ancestor) const;  // true for itself too

    GameObject* FindChild(std::string_view name) const;
    GameObject* Find(std::string_view path) const;
    static GameObject* FindInScene(std::string_view path);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    // "Root/Child/Leaf" from the object's root.
    std::string Path() const;

    Transform& transform() const { return *transform_; }
    RectTransform* rectTransform() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto* c = new T(std::forward<Args>(args)...);
        AttachComponent(c);
        return c;
    }
    template <class T>
    T* GetComponent() const {
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c); t && c->IsAlive()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c); t && c->IsAlive()) out.push_back(t);
        return out;
    }
    // Itself first, then depth-first in sibling order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (size_t i = 0; i < children_.size(); ++i)
            if (children_[i]->IsAlive())
                if (T* t = children_[i]->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // Itself first, then up the parents.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<Component*>& components() const { return components_; }

    template <class T>
    static T* FindObjectOfType(bool includeInactive = false) {
        for (GameObject* r : SceneRootsForSearch())
            if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    // Alive components with any of `roles` (Component::UiRole) on active objects, in
    // scene order; no cast per component.
    static void FindComponentsWithRoles(unsigned roles, std::vector<Component*>& out);
    // Active objects only, like the lookup above by default.
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        for (GameObject* r : SceneRootsForSearch()) r->CollectInChildren<T>(out, includeInactive);
        return out;
    }

    bool IsAlive() const { return detail::Handles::Valid(handle_); }
    detail::HandleId handleId() const { return handle_; }

    // Deferred to the end of the frame; IsAlive() turns false at once.
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);
    // Runs OnDisable/OnDestroy now and unlinks at once; the memory still goes at a
    // point where no engine loop is running.
    static void DestroyImmediate(GameObject* object);
    static void DestroyImmediate(Component* component);

    // Copies the tree (placement, flags, registered components with their fields);
    // references inside the tree point at the copies. Components without a
    // registration are skipped with a warning.
    static GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);

    // For the object system; not for game code.
    void AttachComponent(Component* c);

    // Counts every change that marks a tree for layout (objects shown or hidden,
    // added, moved between parents, components enabled, rect setters): a result
    // worked out from the tree's shape holds while this stays the same.
    static std::uint64_t TreeChanges();
    // Layout: something that can move or size a rect changed in this object's tree
    // (a rect, the active flag, children, components, a text, a layout setting).
    // The mark goes on the tree's top object, which holds the root canvas; the
    // layout pass skips trees without one.
    void MarkLayoutDirty();
    // Whether the tree topped by this object needs a layout pass (new trees do).
    bool layoutDirty() const { return layoutDirty_; }
    void ClearLayoutDirty() { layoutDirty_ = false; }
    // Whether the last layout pass over this tree found nothing to move and nothing
    // changed since: laying any part of it out again would change nothing.
    bool layoutSettled() const { return layoutSettled_; }
    void SetLayoutSettled(bool settled) { layoutSettled_ = settled; }
    // Called with the changed object on every mark (the layout pass checks with it
    // that clean trees really are unchanged); null for none.
    using LayoutWatch = void (*)(GameObject* changed);
    static void SetLayoutWatch(LayoutWatch watch);

private:
    friend class ObjectSystem;
    friend class Component;
    GameObject(std::string name, bool rect);
    ~GameObject();

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!IsAlive() || (!includeInactive && !activeInHierarchy())) return;
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c); t && c->IsAlive()) out.push_back(t);
        for (size_t i = 0; i < children_.size(); ++i) children_[i]->CollectInChildren<T>(out, includeInactive);
    }
    static std::vector<GameObject*> SceneRootsForSearch();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyQueued_ = false;
    bool carriedOut_ = false;
    bool kept_ = false;  // DontDestroyOnLoad
    bool layoutDirty_ = true;  // meaningful on a tree's top object
    bool layoutSettled_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<Component*> components_;
    std::unique_ptr<Transform> transform_;
    detail::HandleId handle_;
};

// Component shortcuts.
template <class T>
T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <class T>
std::vector<T*> Component::GetComponents() const { return owner_->GetComponents<T>(); }
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const { return owner_->GetComponentInParent<T>(); }
template <class T, class... Args>
T* Component::AddComponent(Args&&... args) const {
    return owner_->AddComponent<T>(std::forward<Args>(args)...);
}

}  // namespace engine
