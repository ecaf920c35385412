#include "engine/core/game_object.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <unordered_map>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object_system.h"

namespace engine {

namespace {

// "Name" or "Name[2]".
struct Segment {
    std::string_view name;
    int index = 0;
};

Segment ParseSegment(std::string_view s) {
    Segment seg{s, 0};
    if (s.size() >= 3 && s.back() == ']') {
        const auto open = s.rfind('[');
        if (open != std::string_view::npos && open + 1 < s.size() - 1) {
            int i = 0;
            const char* first = s.data() + open + 1;
            const char* last = s.data() + s.size() - 1;
            auto [p, ec] = std::from_chars(first, last, i);
            if (ec == std::errc() && p == last && i >= 0) {
                seg.name = s.substr(0, open);
                seg.index = i;
            }
        }
    }
    return seg;
}

GameObject* PickNamed(const std::vector<GameObject*>& list, Segment seg) {
    int seen = 0;
    for (GameObject* o : list) {
        if (!o->IsAlive() || o->name() != seg.name) continue;
        if (seen++ == seg.index) return o;
    }
    return nullptr;
}

GameObject* WalkPath(GameObject* from, std::string_view path) {
    GameObject* cur = from;
    while (cur && !path.empty()) {
        const auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;  // tolerate "A//B" and a trailing '/'
        cur = PickNamed(cur->children(), ParseSegment(part));
    }
    return cur;
}

GameObject* FindTagged(GameObject* o, std::string_view tag, bool includeInactive) {
    if (!o->IsAlive() || (!includeInactive && !o->activeInHierarchy())) return nullptr;
    if (o->tag() == tag) return o;
    for (std::size_t i = 0; i < o->children().size(); ++i)
        if (GameObject* f = FindTagged(o->children()[i], tag, includeInactive)) return f;
    return nullptr;
}

void CollectTagged(GameObject* o, std::string_view tag, std::vector<GameObject*>& out) {
    if (!o->IsAlive() || !o->activeInHierarchy()) return;
    if (o->tag() == tag) out.push_back(o);
    for (GameObject* c : o->children()) CollectTagged(c, tag, out);
}

GameObject::LayoutWatch layoutWatch = nullptr;

}  // namespace

namespace {
std::uint64_t treeChanges = 0;
}  // namespace

std::uint64_t GameObject::TreeChanges() { return treeChanges; }

void GameObject::MarkLayoutDirty() {
    ++treeChanges;
    GameObject* top = this;
    while (top->parent_) top = top->parent_;
    top->layoutDirty_ = true;
    top->layoutSettled_ = false;
    if (layoutWatch) layoutWatch(this);
}

void GameObject::SetLayoutWatch(LayoutWatch watch) { layoutWatch = watch; }

GameObject::GameObject(std::string name, bool rect)
    : name_(std::move(name)),
      transform_(rect ? std::unique_ptr<Transform>(new RectTransform(this)) : std::make_unique<Transform>(this)),
      handle_(detail::Handles::Acquire()) {}

GameObject::~GameObject() {
    for (Component* c : components_) delete c;
    for (GameObject* child : children_) delete child;
    // Transform has no virtual destructor (plain data); free a rect as what it is.
    if (transform_->isRect()) delete static_cast<RectTransform*>(transform_.release());
}

GameObject* GameObject::Create(std::string name, GameObject* parent, bool rect) {
    if (parent && !parent->IsAlive()) {
        Log::Error("GameObject::Create: the parent of '" + name + "' is destroyed; made a root instead");
        parent = nullptr;
    }
    auto* o = new GameObject(std::move(name), rect);
    ObjectSystem::OnObjectCreated(o, parent);
    return o;
}

RectTransform* GameObject::rectTransform() const { return transform_->asRect(); }

void GameObject::AttachComponent(Component* c) {
    MarkLayoutDirty();
    c->owner_ = this;
    c->handle_ = detail::Handles::Acquire();
    components_.push_back(c);
    if (!IsAlive()) {
        // Adding to a dying object: the component goes with it.
        detail::Handles::Release(c->handle_);
    }
    ObjectSystem::OnComponentAttached(c);
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    MarkLayoutDirty();
    if (!IsAlive()) return;
    const bool now = activeInHierarchy();
    if (was && !now) {
        ObjectSystem::Sleep(this);
    } else if (!was && now && !ObjectSystem::AwakeSuspended()) {
        ObjectSystem::Wake(this);
    }
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(this)) {
        Log::Error("SetParent: '" + Path() + "' cannot become a child of its own descendant '" + parent->Path() + "'");
        return;
    }
    if (parent && !parent->IsAlive()) {
        Log::Error("SetParent: the new parent of '" + Path() + "' is destroyed");
        return;
    }
    const Affine2D world = transform_->LocalToWorld();
    const bool was = activeInHierarchy();

    MarkLayoutDirty();  // the tree it leaves
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::find(sib.begin(), sib.end(), this));
    } else {
        ObjectSystem::RemoveRoot(this);
        kept_ = false;
    }
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
    } else {
        ObjectSystem::AddRoot(this);
    }
    MarkLayoutDirty();  // the tree it joins (or its own, as a new root)

    if (worldPositionStays) {
        const Affine2D parentWorld = parent ? parent->transform_->LocalToWorld() : Affine2D{};
        const Affine2D local = parentWorld.Inverse() * world;
        const float sx = std::sqrt(local.a * local.a + local.b * local.b);
        const float sy = sx == 0 ? 0 : (local.a * local.d - local.b * local.c) / sx;
        transform_->SetLocalScale({sx, sy, local.sz});
        transform_->SetLocalRotation(std::atan2(local.b, local.a) * 180.f / std::numbers::pi_v<float>);
        transform_->SetLocalPosition({local.tx, local.ty, local.tz});
    } else if (transform_->isRect()) {
        // Nothing to do: a rect keeps its anchors and offsets, its place follows.
    }

    if (!IsAlive() || ObjectSystem::AwakeSuspended()) return;
    const bool now = activeInHierarchy();
    if (was && !now) {
        ObjectSystem::Sleep(this);
    } else if (!was && now) {
        ObjectSystem::Wake(this);
    }
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

namespace {
std::vector<GameObject*>& SiblingsOf(GameObject* o, std::vector<GameObject*>& children, bool kept) {
    if (o->parent()) return children;
    return const_cast<std::vector<GameObject*>&>(kept ? ObjectSystem::KeptRoots() : ObjectSystem::SceneRoots());
}
}  // namespace

int GameObject::GetSiblingIndex() const {
    const auto& sib = parent_ ? parent_->children_ : (kept_ ? ObjectSystem::KeptRoots() : ObjectSystem::SceneRoots());
    auto it = std::find(sib.begin(), sib.end(), this);
    return it == sib.end() ? 0 : static_cast<int>(it - sib.begin());
}

void GameObject::SetSiblingIndex(int index) {
    auto& sib = SiblingsOf(this, parent_ ? parent_->children_ : children_, kept_);
    auto it = std::find(sib.begin(), sib.end(), this);
    if (it == sib.end()) return;
    const auto was = it - sib.begin();
    sib.erase(it);
    const int n = static_cast<int>(sib.size());
    index = std::clamp(index, 0, n);
    sib.insert(sib.begin() + index, this);
    if (parent_ && was != index) MarkLayoutDirty();
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

GameObject* GameObject::FindChild(std::string_view name) const { return PickNamed(children_, {name, 0}); }

GameObject* GameObject::Find(std::string_view path) const {
    return WalkPath(const_cast<GameObject*>(this), path);
}

namespace {
void CollectWithRoles(const GameObject* o, unsigned roles, std::vector<Component*>& out) {
    if (!o->IsAlive() || !o->activeSelf()) return;
    for (Component* c : o->components())
        if (c->IsAlive() && (c->UiRoles() & roles)) out.push_back(c);
    for (const GameObject* child : o->children()) CollectWithRoles(child, roles, out);
}
}  // namespace

void GameObject::FindComponentsWithRoles(unsigned roles, std::vector<Component*>& out) {
    for (GameObject* r : ObjectSystem::SceneRoots()) CollectWithRoles(r, roles, out);
    for (GameObject* r : ObjectSystem::KeptRoots()) CollectWithRoles(r, roles, out);
}

std::vector<GameObject*> GameObject::SceneRootsForSearch() {
    std::vector<GameObject*> roots = ObjectSystem::SceneRoots();
    const auto& kept = ObjectSystem::KeptRoots();
    roots.insert(roots.end(), kept.begin(), kept.end());
    return roots;
}

GameObject* GameObject::FindInScene(std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (first.empty()) return nullptr;
    GameObject* start = nullptr;
    if (first.front() == '#') {
        // "#tag" addresses the first object with that tag, active or not.
        for (GameObject* r : SceneRootsForSearch())
            if ((start = FindTagged(r, first.substr(1), true))) break;
    } else {
        start = PickNamed(SceneRootsForSearch(), ParseSegment(first));
    }
    return start ? WalkPath(start, rest) : nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    // Asked every frame by some components: the two root lists as they are, no merged copy.
    for (const auto* roots : {&ObjectSystem::SceneRoots(), &ObjectSystem::KeptRoots()})
        for (GameObject* r : *roots)
            if (GameObject* f = FindTagged(r, tag, false)) return f;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* r : SceneRootsForSearch()) CollectTagged(r, tag, out);
    return out;
}

std::string GameObject::Path() const {
    std::vector<const GameObject*> chain;
    for (const GameObject* o = this; o; o = o->parent_) chain.push_back(o);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const GameObject* o = *it;
        if (!path.empty()) path += '/';
        path += o->name_;
        // Same-named siblings before it: add the index so the path finds this one.
        const auto& sib = o->parent_ ? o->parent_->children_ : SceneRootsForSearch();
        int before = 0;
        for (GameObject* s : sib) {
            if (s == o) break;
            if (s->IsAlive() && s->name_ == o->name_) ++before;
        }
        if (before > 0) path += "[" + std::to_string(before) + "]";
    }
    return path;
}

void GameObject::Destroy(GameObject* object) {
    if (object) ObjectSystem::MarkDestroyed(object);
}

void GameObject::Destroy(Component* component) {
    if (component) ObjectSystem::MarkDestroyed(component);
}

void GameObject::DestroyImmediate(GameObject* object) {
    if (!object || object->carriedOut_) return;
    ObjectSystem::MarkDestroyed(object);
    ObjectSystem::CarryOut(object);
}

void GameObject::DestroyImmediate(Component* component) {
    if (!component || component->destroyed_) return;
    ObjectSystem::MarkDestroyed(component);
    ObjectSystem::CarryOut(component);
}

namespace {

class TreeMap : public CloneMap {
public:
    std::unordered_map<const GameObject*, GameObject*> objects;
    std::unordered_map<const Component*, Component*> components;
    GameObject* Map(GameObject* original) const override {
        auto it = objects.find(original);
        return it == objects.end() ? original : it->second;
    }
    Component* Map(Component* original) const override {
        auto it = components.find(original);
        return it == components.end() ? original : it->second;
    }
};

GameObject* CopyTree(const GameObject* src, GameObject* parent, TreeMap& map,
                     std::vector<std::pair<const Component*, const ComponentType*>>& todo) {
    GameObject* dst = GameObject::Create(src->name(), parent, src->transform().isRect());
    map.objects[src] = dst;
    dst->SetTag(src->tag());
    dst->SetLayer(src->layer());
    dst->SetActive(src->activeSelf());
    dst->transform().CopyFrom(src->transform());
    for (Component* c : src->components()) {
        if (!c->IsAlive()) continue;
        const ComponentType* type = ComponentRegistry::Find(std::type_index(typeid(*c)));
        if (!type) {
            Log::Warning(std::string("Instantiate: '") + src->Path() + "' has a " + c->TypeName() +
                         ", which is not registered; the copy goes without it");
            continue;
        }
        Component* copy = type->create();
        dst->AttachComponent(copy);
        copy->SetEnabled(c->enabled());
        map.components[c] = copy;
        todo.emplace_back(c, type);
    }
    for (GameObject* child : src->children())
        if (child->IsAlive()) CopyTree(child, dst, map, todo);
    return dst;
}

}  // namespace

GameObject* GameObject::Instantiate(const GameObject* original, GameObject* parent) {
    if (!original || !original->IsAlive()) {
        Log::Error("Instantiate: the original is null or destroyed");
        return nullptr;
    }
    TreeMap map;
    std::vector<std::pair<const Component*, const ComponentType*>> todo;
    ObjectSystem::SuspendAwake();
    GameObject* root = CopyTree(original, parent, map, todo);
    // Fields once every copy exists, so references inside the tree can be remapped.
    for (auto& [src, type] : todo) {
        Component* dst = map.components[src];
        for (const FieldInfo& f : type->fields) f.copy(*src, *dst, map);
    }
    ObjectSystem::ResumeAwake({root});
    return root;
}

}  // namespace engine
