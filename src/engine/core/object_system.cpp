/*
 * Keeps the shared lists of roots and components, calls the lifecycle callbacks and carries out
 * destruction in three steps. Marking releases handles, so lookups and loops skip the object at
 * once, and queues the top of the subtree. Carrying out runs OnDisable and OnDestroy, unlinks, and
 * moves the result to the dead lists. Freeing deletes those once no loop is running, because loops
 * and queues still hold raw pointers until then. A component passes through Awake, OnEnable and a
 * queued Start before it gets Update, and flags on it keep repeated calls from running a callback
 * twice.
 */
#include "engine/core/object_system.h"

#include <algorithm>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"

namespace engine {

namespace {

struct State {
    std::vector<GameObject*> sceneRoots;
    std::vector<GameObject*> keptRoots;
    std::vector<Component*> all;  // update order = creation order
    std::vector<Component*> pendingStart;
    std::vector<GameObject*> destroyObjects;
    std::vector<Component*> destroyComponents;
    std::vector<GameObject*> deadObjects;  // unlinked, freed by FreeGraveyard
    std::vector<Component*> deadComponents;
    // A depth rather than a flag, since a callback may enter another loop. Memory is freed only at
    // 0.
    int iterating = 0;
    // Counts nested SuspendAwake calls; while above 0, newly attached components get no Awake.
    int suspended = 0;
    bool inFrame = false;
    std::size_t liveObjects = 0;
    // Counted apart from the size of the list of all components, which still holds destroyed ones
    // until the graveyard is freed.
    std::size_t liveComponents = 0;
};

State& S() {
    static State s;
    return s;
}

struct IterationScope {
    IterationScope() { ++S().iterating; }
    ~IterationScope() { --S().iterating; }
};

bool ShouldRun(const Component* c) {
    return c && c->isActiveAndEnabled();
}

// Keeps the order of the remaining entries, which is the sibling order when the list is an
// object's children. Does nothing when the object is not in the list.
void EraseOne(std::vector<GameObject*>& v, GameObject* o) {
    auto it = std::find(v.begin(), v.end(), o);
    if (it != v.end()) v.erase(it);
}

}  // namespace

void ObjectSystem::BeginFrame() { S().inFrame = true; }
void ObjectSystem::EndFrame() { S().inFrame = false; }
bool ObjectSystem::InFrame() { return S().inFrame; }
bool ObjectSystem::Iterating() { return S().iterating > 0; }
std::size_t ObjectSystem::ObjectCount() { return S().liveObjects; }
std::size_t ObjectSystem::ComponentCount() { return S().liveComponents; }
const std::vector<GameObject*>& ObjectSystem::SceneRoots() { return S().sceneRoots; }
const std::vector<GameObject*>& ObjectSystem::KeptRoots() { return S().keptRoots; }

void ObjectSystem::StartPending() {
    auto& s = S();
    s.inFrame = true;
    // Destroyed components stay allocated while this scope lives, which keeps the pointers in the
    // local batch valid even if a Start destroys a later entry.
    IterationScope scope;
    // Components that become ready during these Starts wait for the next frame.
    std::vector<Component*> batch;
    batch.swap(s.pendingStart);
    for (Component* c : batch) {
        // Cleared before the checks, so a component skipped here because it is disabled can be
        // queued again by its next EnableComponent.
        c->startQueued_ = false;
        if (c->started_ || !c->awoken_ || !ShouldRun(c)) continue;  // re-queued when enabled again
        c->started_ = true;
        c->Start();
    }
}

void ObjectSystem::UpdateAll() {
    auto& s = S();
    IterationScope scope;
    const std::size_t n = s.all.size();  // components added from here on wait for their Start
    for (std::size_t i = 0; i < n; ++i) {
        // Read by index each time, since an Update that adds a component may reallocate the list.
        // Positions hold because entries are erased only in FreeGraveyard, which waits for the
        // loop to end.
        Component* c = s.all[i];
        if (ShouldRun(c) && c->started_) c->Update();
    }
}

void ObjectSystem::LateUpdateAll() {
    auto& s = S();
    IterationScope scope;
    const std::size_t n = s.all.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = s.all[i];
        if (ShouldRun(c) && c->started_) c->LateUpdate();
    }
}

void ObjectSystem::SendApplicationPause(bool paused) {
    auto& s = S();
    IterationScope scope;
    const std::size_t n = s.all.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = s.all[i];
        // Asks for Awake, not Start, so a component still waiting for its first Start hears the
        // pause too.
        if (ShouldRun(c) && c->awoken_) c->OnApplicationPause(paused);
    }
    afterApplicationPause.Raise(paused);
}

void ObjectSystem::SendApplicationQuit() {
    auto& s = S();
    IterationScope scope;
    const std::size_t n = s.all.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = s.all[i];
        if (ShouldRun(c) && c->awoken_) c->OnApplicationQuit();
    }
    afterApplicationQuit.Raise();
}

void ObjectSystem::FlushDestroyed() {
    auto& s = S();
    // OnDestroy may destroy more; a chain longer than this is a bug in the game.
    for (int round = 0; !s.destroyObjects.empty() || !s.destroyComponents.empty(); ++round) {
        // Reached on the 65th pass, as rounds count from 0. It warns once and the loop goes on
        // until both queues are empty.
        if (round == 64) Log::Warning("OnDestroy keeps destroying more objects (64 rounds in one frame)");
        std::vector<GameObject*> objects;
        // Swapping empties the shared queue first, so whatever an OnDestroy marks lands in a fresh
        // list for the next round instead of growing the one being walked.
        objects.swap(s.destroyObjects);
        std::vector<Component*> components;
        components.swap(s.destroyComponents);
        // Objects go before components: a component queued on its own whose owner also dies this
        // round is finished with the owner, and its own CarryOut then returns at once.
        for (GameObject* o : objects) CarryOut(o);
        for (Component* c : components) CarryOut(c);
    }
    if (s.iterating == 0) FreeGraveyard();
}

void ObjectSystem::DestroyAll() {
    auto& s = S();
    // Repeats because an OnDestroy may create new roots; the cap of 64 rounds ends a chain that
    // never stops. Each round walks a copy, since CarryOut removes roots from the lists.
    for (int round = 0; round < 64 && (!s.sceneRoots.empty() || !s.keptRoots.empty()); ++round) {
        std::vector<GameObject*> roots = s.sceneRoots;
        roots.insert(roots.end(), s.keptRoots.begin(), s.keptRoots.end());
        for (GameObject* r : roots) {
            MarkDestroyed(r);
            CarryOut(r);
        }
    }
    FlushDestroyed();
    s.pendingStart.clear();
    if (s.iterating == 0) FreeGraveyard();
}

void ObjectSystem::DestroySceneRoots() {
    auto& s = S();
    std::vector<GameObject*> roots = s.sceneRoots;
    for (GameObject* r : roots) {
        MarkDestroyed(r);
        CarryOut(r);
    }
    // MarkDestroyed also queued these roots. The flush drops those entries, as CarryOut returns
    // for an object already carried out, and must do so before the memory goes.
    FlushDestroyed();
}

void ObjectSystem::Keep(GameObject* root) {
    auto& s = S();
    if (root->kept_) return;
    EraseOne(s.sceneRoots, root);
    root->kept_ = true;
    s.keptRoots.push_back(root);
}

void ObjectSystem::SuspendAwake() { ++S().suspended; }
bool ObjectSystem::AwakeSuspended() { return S().suspended > 0; }

void ObjectSystem::ResumeAwake(const std::vector<GameObject*>& roots) {
    auto& s = S();
    // With two suspensions open, the first call goes from 2 to 1 and returns without waking its
    // roots; the second reaches 0 and wakes the roots passed to it.
    if (s.suspended > 0) --s.suspended;
    if (s.suspended > 0) return;
    for (GameObject* r : roots)
        if (r && r->IsAlive() && r->activeInHierarchy()) Wake(r);
}

void ObjectSystem::OnObjectCreated(GameObject* o, GameObject* parent) {
    ++S().liveObjects;
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o);
        // Marked after linking, so the mark can reach the top of the new tree. A new root needs
        // none, as it starts out dirty.
        o->MarkLayoutDirty();
    } else {
        AddRoot(o);
    }
}

void ObjectSystem::OnComponentAttached(Component* c) {
    auto& s = S();
    GameObject* owner = c->owner_;
    if (!owner->IsAlive() && owner->carriedOut_) {
        // Added from an OnDestroy to an object already on its way out: it never
        // runs and is freed with the object, so no list may keep it.
        c->destroyed_ = true;
        return;
    }
    s.all.push_back(c);
    ++s.liveComponents;
    GameObject* o = c->owner_;
    if (s.suspended > 0 || !o->IsAlive() || !o->activeInHierarchy()) return;
    c->awoken_ = true;
    c->Awake();
    // Awake may have destroyed or disabled the component or deactivated its object, so all three
    // are checked again before OnEnable.
    if (c->IsAlive() && c->enabled_ && o->activeInHierarchy()) EnableComponent(c);
}

// Serves both first activation and reactivation: Awake runs once per component, while OnEnable
// runs each time the object comes back. The active state is checked again at every step, since a
// callback may switch the object off midway.
void ObjectSystem::Wake(GameObject* o) {
    // Index loops: Awake may add components or children.
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
        if (!o->IsAlive() || !o->activeInHierarchy()) return;
        Component* c = o->components_[i];
        if (!c->IsAlive()) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        if (c->IsAlive() && c->enabled_ && o->activeInHierarchy()) EnableComponent(c);
    }
    for (std::size_t i = 0; i < o->children_.size(); ++i) {
        if (!o->IsAlive() || !o->activeInHierarchy()) return;
        GameObject* child = o->children_[i];
        if (child->IsAlive() && child->activeSelf_) Wake(child);
    }
}

void ObjectSystem::Sleep(GameObject* o) {
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i];
        detail::RoutineScheduler::Main().OwnerDeactivated(c);
        if (c->IsAlive()) DisableComponent(c);
    }
    for (std::size_t i = 0; i < o->children_.size(); ++i) {
        GameObject* child = o->children_[i];
        // A child that is itself switched off is left out, since its subtree was not active to
        // begin with.
        if (child->activeSelf_) Sleep(child);
    }
}

// The flag pairs each OnEnable with one OnDisable and is set before the call, so entering again
// from the callback does not repeat it. Start is queued at most once at a time, and never again
// after it has run.
void ObjectSystem::EnableComponent(Component* c) {
    if (!c->onEnabled_) {
        c->onEnabled_ = true;
        c->OnEnable();
    }
    if (!c->started_ && !c->startQueued_ && c->IsAlive()) {
        c->startQueued_ = true;
        S().pendingStart.push_back(c);
    }
}

void ObjectSystem::DisableComponent(Component* c) {
    // A queued Start is left in place: StartPending skips it if the component is still disabled by
    // then.
    if (!c->onEnabled_) return;
    c->onEnabled_ = false;
    c->OnDisable();
}

void ObjectSystem::MarkDestroyed(GameObject* o) {
    if (!o->IsAlive()) return;
    // The top of a destroyed subtree leaves its parent's layout.
    if (o->parent_ && o->parent_->IsAlive()) o->MarkLayoutDirty();
    // Released before the recursion, so children find their parent dead and neither queue
    // themselves nor mark the layout. Destroying A with child B queues A alone.
    detail::Handles::Release(o->handle_);
    for (Component* c : o->components_) detail::Handles::Release(c->handle_);
    for (GameObject* child : o->children_) MarkDestroyed(child);
    if (!o->destroyQueued_) {
        o->destroyQueued_ = true;
        // Only the top of a destroyed subtree is queued; CarryOut takes the rest.
        if (!o->parent_ || o->parent_->IsAlive()) S().destroyObjects.push_back(o);
    }
}

void ObjectSystem::MarkDestroyed(Component* c) {
    if (!c->IsAlive()) return;
    if (c->owner_ && c->owner_->IsAlive()) c->owner_->MarkLayoutDirty();
    detail::Handles::Release(c->handle_);
    if (!c->destroyQueued_) {
        c->destroyQueued_ = true;
        S().destroyComponents.push_back(c);
    }
}

void ObjectSystem::CarryOut(Component* c) {
    if (c->destroyed_) return;
    GameObject* o = c->owner_;
    if (o->IsAlive() && o->activeInHierarchy() && c->onEnabled_) DisableComponent(c);
    detail::RoutineScheduler::Main().OwnerDestroyed(c);
    c->routineToken_.reset();
    c->destroyed_ = true;
    if (c->awoken_) c->OnDestroy();
    auto& comps = o->components_;
    auto it = std::find(comps.begin(), comps.end(), c);
    // Taken off its owner because it is deleted separately; left in the list, it would be freed a
    // second time with the object.
    if (it != comps.end()) comps.erase(it);
    --S().liveComponents;
    S().deadComponents.push_back(c);
}

void ObjectSystem::CarryOut(GameObject* o) {
    auto& s = S();
    if (o->carriedOut_) return;
    // Set before any callback, so an OnDestroy that destroys this object again returns above, and
    // a component it attaches here is never run.
    o->carriedOut_ = true;
    // Callbacks first, the whole subtree; objects found alive afterwards (created by
    // an OnDestroy under a dying parent) go with it.
    struct Walk {
        static void Finish(GameObject* g) {
            for (std::size_t i = 0; i < g->components_.size(); ++i) {
                Component* c = g->components_[i];
                if (c->destroyed_) continue;
                if (c->onEnabled_) {
                    c->onEnabled_ = false;
                    c->OnDisable();
                }
                detail::RoutineScheduler::Main().OwnerDestroyed(c);
                c->routineToken_.reset();
                c->destroyed_ = true;
                --S().liveComponents;
                if (c->awoken_) c->OnDestroy();
            }
            for (std::size_t i = 0; i < g->children_.size(); ++i) {
                GameObject* child = g->children_[i];
                if (child->IsAlive()) ObjectSystem::MarkDestroyed(child);
                // If the child was also queued by itself earlier, this makes its later CarryOut
                // return at once.
                child->carriedOut_ = true;
                Finish(child);
            }
        }
    };
    if (o->IsAlive()) MarkDestroyed(o);
    Walk::Finish(o);
    // Unlink the top of the subtree.
    if (o->parent_) {
        // Only the top is cut loose. Its descendants stay linked below it, so deleting the top
        // frees them too.
        EraseOne(o->parent_->children_, o);
        o->parent_ = nullptr;
    } else {
        RemoveRoot(o);
    }
    // Counts the subtree after the callbacks, so children created by an OnDestroy, which raised
    // the count, are taken off again. A root with two leaf children lowers it by 3.
    std::vector<GameObject*> stack{o};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        --s.liveObjects;
        for (GameObject* child : g->children_) stack.push_back(child);
    }
    s.deadObjects.push_back(o);
}

void ObjectSystem::AddRoot(GameObject* o) {
    auto& s = S();
    // A kept object that becomes a root again returns to the kept list, so DestroySceneRoots still
    // passes it by.
    if (o->kept_) {
        s.keptRoots.push_back(o);
    } else {
        s.sceneRoots.push_back(o);
    }
}

void ObjectSystem::RemoveRoot(GameObject* o) {
    auto& s = S();
    EraseOne(o->kept_ ? s.keptRoots : s.sceneRoots, o);
}

void ObjectSystem::FreeGraveyard() {
    auto& s = S();
    if (s.deadObjects.empty() && s.deadComponents.empty()) return;
    // The lists are purged before the deletes, because the test reads each component's flag and
    // would otherwise touch freed memory.
    std::erase_if(s.all, [](Component* c) { return c->destroyed_; });
    std::erase_if(s.pendingStart, [](Component* c) { return c->destroyed_; });
    std::erase_if(s.destroyComponents, [](Component* c) { return c->destroyed_; });
    std::vector<GameObject*> objects;
    objects.swap(s.deadObjects);
    std::vector<Component*> components;
    components.swap(s.deadComponents);
    for (Component* c : components) delete c;
    for (GameObject* o : objects) delete o;  // takes its components and children along
}

}  // namespace engine
