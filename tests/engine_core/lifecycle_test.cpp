/*
 * Checks which component callbacks run, and in what order, as objects are created, switched off,
 * moved and destroyed, both between frames and in the middle of one. Recorder components append to
 * one shared journal, and Only picks out one label's entries for comparison with an exact list.
 * Frames are stepped by hand through the core fixture: pending starts run before updates, and
 * destroyed objects are flushed near the end. Raw pointers to a destroyed object are therefore
 * used just until that flush, and a Ref is kept where a test must ask later. The last tests cover
 * a self-removing duplicate service and routines tied to their owner.
 */
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core_fixture.h"

using engine::Component;
using engine::GameObject;
using engine::Ref;

namespace {

// Shared by the recorders of a test, so entries from different components keep their true order.
// Tests clear it midway to look at a single frame.
std::vector<std::string> journal;

// Writes "label:Event" for every callback, and runs an optional action in Update.
class Recorder : public Component {
public:
    // Must be set before the component is attached, since Awake may write an entry during the
    // attach. It should hold no colon-ended prefix of another label, because Only matches on label
    // plus colon.
    std::string label;
    // Receives the recorder itself, so an action can reach its own object without capturing it.
    std::function<void(Recorder&)> onUpdate;
    std::function<void(Recorder&)> onAwake;

    void Awake() override {
        Note("Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    // The entry is written before the action runs, so whatever the action causes appears after
    // this "Update".
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    // One callback serves both directions; the journal tells them apart by name.
    void OnApplicationPause(bool p) override { Note(p ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Note("Quit"); }

private:
    void Note(const char* what) { journal.push_back(label + ":" + what); }
};

// The object takes over the new component, so callers must not delete it. On an active object the
// attach runs Awake and OnEnable before returning; under an inactive parent both wait until it is
// activated.
Recorder* AddRecorder(GameObject* o, std::string label) {
    // Construct, label, then attach: Awake must already see the label.
    auto* r = new Recorder();
    r->label = std::move(label);
    o->AttachComponent(r);
    return r;
}

// rfind with position 0 tests for a prefix only at the start. The colon keeps "a" from matching
// "ab:Update". For label "c1", "c1:OnDestroy" is cut at 2 + 1 = 3 and gives "OnDestroy".
std::vector<std::string> Only(const std::string& label) {
    std::vector<std::string> out;
    for (auto& e : journal)
        if (e.rfind(label + ":", 0) == 0) out.push_back(e.substr(label.size() + 1));
    return out;
}

using Events = std::vector<std::string>;

class LifecycleTest : public coretest::CoreTest {
protected:
    // This override replaces the base version, so it has to call it to get the in-memory prefab
    // loader.
    void SetUp() override {
        CoreTest::SetUp();
        journal.clear();
    }
};

TEST_F(LifecycleTest, OrderFromCreationToDestruction) {
    auto* o = GameObject::Create("A");
    AddRecorder(o, "a");
    EXPECT_EQ(Only("a"), (Events{"Awake", "OnEnable"}));  // at once, before any frame
    // Two frames show that Start comes once, before the first Update, while Update and LateUpdate
    // repeat.
    coretest::Frames(2);
    GameObject::Destroy(o);
    // Destroy marks the object dead at once, but its memory lasts until the flush, which is why it
    // can still be asked here.
    EXPECT_FALSE(o->IsAlive());
    coretest::Frame();
    EXPECT_EQ(Only("a"), (Events{"Awake", "OnEnable", "Start", "Update", "LateUpdate", "Update", "LateUpdate",
                                 "OnDisable", "OnDestroy"}));
}

// What another component does to "b" during a's Update in b's first running frame.
struct MidFrameCase {
    // Becomes the suffix of the generated test name, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    // Runs inside a's Update, before b has had its turn in that frame.
    std::function<void(GameObject* bObject, Recorder* b)> act;
    Events bThatFrame;     // b's callbacks from a's action to the frame's end
    Events bNextFrame;
    // Whether a Ref to b still resolves once the frame has ended.
    bool bAlive;
};

class MidFrameTest : public LifecycleTest, public ::testing::WithParamInterface<MidFrameCase> {};

// a acts on b once, between a's own Update and b's. The callbacks b receives are then compared for
// the rest of that frame and for the whole next one.
TEST_P(MidFrameTest, ActionDuringUpdate) {
    const MidFrameCase& c = GetParam();
    auto* ao = GameObject::Create("A");
    auto* bo = GameObject::Create("B");
    auto* a = AddRecorder(ao, "a");
    auto* b = AddRecorder(bo, "b");  // b updates after a: creation order
    // Turns false when b is destroyed, where the raw pointer would dangle after the flush.
    Ref<Recorder> bRef = b;
    // Gets Start out of the way for both, so the expected lists hold no Start.
    coretest::Frame();
    journal.clear();

    bool done = false;
    a->onUpdate = [&](Recorder&) {
        // exchange returns the old value: false on the first call, which goes on, and true
        // afterwards, which returns. The next frame thus sees no second action.
        if (std::exchange(done, true)) return;
        // A marker under b's label, so that Only("b") keeps it and shows where the action
        // happened.
        journal.push_back("b:--");
        c.act(bo, b);
    };
    coretest::Frame();
    Events that = Only("b");
    // Fatal, because front() and erase() on an empty vector are undefined.
    ASSERT_FALSE(that.empty());
    // Had b updated before a, "Update" would stand ahead of the marker.
    EXPECT_EQ(that.front(), "--");
    that.erase(that.begin());
    EXPECT_EQ(that, c.bThatFrame);
    EXPECT_EQ(static_cast<bool>(bRef), c.bAlive);

    journal.clear();
    coretest::Frame();
    EXPECT_EQ(Only("b"), c.bNextFrame);
}

// Destroying the object, the component alone, or the object immediately must look the same to b:
// disabled, then destroyed, with no Update left in that frame. Switching off drops the Update too
// but keeps b alive.
INSTANTIATE_TEST_SUITE_P(
    Lifecycle, MidFrameTest,
    ::testing::Values(
        MidFrameCase{"DestroyObject", [](GameObject* o, Recorder*) { GameObject::Destroy(o); },
                     {"OnDisable", "OnDestroy"}, {}, false},
        MidFrameCase{"DestroyComponent", [](GameObject*, Recorder* b) { GameObject::Destroy(b); },
                     {"OnDisable", "OnDestroy"}, {}, false},
        MidFrameCase{"DestroyImmediate", [](GameObject* o, Recorder*) { GameObject::DestroyImmediate(o); },
                     {"OnDisable", "OnDestroy"}, {}, false},
        MidFrameCase{"Deactivate", [](GameObject* o, Recorder*) { o->SetActive(false); }, {"OnDisable"}, {}, true},
        MidFrameCase{"Disable", [](GameObject*, Recorder* b) { b->SetEnabled(false); }, {"OnDisable"}, {}, true},
        MidFrameCase{"DeactivateAndBack",
                     [](GameObject* o, Recorder*) {
                         o->SetActive(false);
                         o->SetActive(true);
                     },
                     // Back on at once: it still updates this frame, and never starts twice.
                     {"OnDisable", "OnEnable", "Update", "LateUpdate"}, {"Update", "LateUpdate"}, true},
        MidFrameCase{"ReparentUnderInactive",
                     [](GameObject* o, Recorder*) {
                         auto* hidden = GameObject::Create("Hidden");
                         hidden->SetActive(false);
                         // b's own active flag is untouched; it is switched off because its new
                         // parent is inactive.
                         o->SetParent(hidden);
                     },
                     {"OnDisable"}, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Starts are handed out before updates in a frame, so a component born during Update has missed
// them. It wakes at once, then waits for the next frame rather than updating without a Start.
TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    auto* o = GameObject::Create("A");
    auto* a = AddRecorder(o, "a");
    coretest::Frame();
    GameObject* spawned = nullptr;
    bool done = false;
    a->onUpdate = [&](Recorder& self) {
        if (std::exchange(done, true)) return;
        spawned = GameObject::Create("Spawned");
        AddRecorder(spawned, "s");
        // Adding to the object being updated changes its component list in mid-update, which must
        // not give the newcomer an early turn.
        AddRecorder(self.gameObject(), "t");  // on the object being updated
    };
    coretest::Frame();
    EXPECT_EQ(Only("s"), (Events{"Awake", "OnEnable"}));
    EXPECT_EQ(Only("t"), (Events{"Awake", "OnEnable"}));
    coretest::Frame();
    EXPECT_EQ(Only("s"), (Events{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
    EXPECT_EQ(Only("t"), (Events{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectsAndDisabledComponentsWaitForTheirTurn) {
    auto* parent = GameObject::Create("P");
    parent->SetActive(false);
    // Created under an inactive parent, so even Awake is held back until the parent is switched
    // on.
    auto* child = GameObject::Create("C", parent);
    AddRecorder(child, "c");
    auto* off = AddRecorder(GameObject::Create("D"), "d");
    // Attaching has already run Awake and OnEnable, so this adds OnDisable, and Start stays owed.
    off->SetEnabled(false);  // after Awake, before Start
    coretest::Frame();
    EXPECT_EQ(Only("c"), Events{});
    EXPECT_EQ(Only("d"), (Events{"Awake", "OnEnable", "OnDisable"}));

    parent->SetActive(true);
    off->SetEnabled(true);
    // Awake and OnEnable come from within SetActive; no frame has run yet.
    EXPECT_EQ(Only("c"), (Events{"Awake", "OnEnable"}));
    coretest::Frame();
    EXPECT_EQ(Only("c"), (Events{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
    // Enabling again repeats OnEnable but not Awake, and the owed Start arrives in the first frame
    // that finds it enabled.
    EXPECT_EQ(Only("d"), (Events{"Awake", "OnEnable", "OnDisable", "OnEnable", "Start", "Update", "LateUpdate"}));
}

// It was awake and enabled, so it still gets the matching OnDisable and OnDestroy, though no
// Start.
TEST_F(LifecycleTest, DestroyedBeforeItsFirstFrameNeverStarts) {
    auto* o = GameObject::Create("A");
    AddRecorder(o, "a");
    GameObject::Destroy(o);
    coretest::Frames(2);
    EXPECT_EQ(Only("a"), (Events{"Awake", "OnEnable", "OnDisable", "OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyingChildrenByIndexReachesEveryOne) {
    auto* parent = GameObject::Create("P");
    for (int i = 0; i < 4; ++i) AddRecorder(GameObject::Create("C", parent), "c" + std::to_string(i));
    // The loop relies on children staying linked. If Destroy unlinked them at once, index 0 would
    // take c0, index 1 would then take c2, and the loop would end with c1 and c3 left.
    for (int i = 0; i < parent->childCount(); ++i) GameObject::Destroy(parent->GetChild(i));
    EXPECT_EQ(parent->childCount(), 4);  // still linked until the frame ends
    EXPECT_EQ(parent->FindChild("C"), nullptr);  // but no lookup returns them
    coretest::Frame();
    EXPECT_EQ(parent->childCount(), 0);
    // All four share the name "C", so their labels tell whether each one was reached.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Only("c" + std::to_string(i)).back(), "OnDestroy");
}

TEST_F(LifecycleTest, SelfDestructionInUpdateAndOnDestroyChains) {
    auto* a = AddRecorder(GameObject::Create("A"), "a");
    auto* b = AddRecorder(GameObject::Create("B"), "b");
    // b is destroyed during the frame below, so its raw pointer must not be used after that.
    Ref<GameObject> bObject = b->gameObject();
    coretest::Frame();
    a->onUpdate = [](Recorder& self) {
        GameObject::Destroy(self.gameObject());
        self.label = "a";  // still safe to touch itself until the frame ends
    };
    // a's OnDestroy takes b along, one round later in the same flush.
    struct Chain : Component {
        Ref<GameObject> victim;
        void OnDestroy() override { GameObject::Destroy(victim.get()); }
    };
    a->gameObject()->AddComponent<Chain>()->victim = bObject;
    // One frame has to be enough: the flush repeats for objects destroyed by an OnDestroy instead
    // of leaving them to the next frame.
    coretest::Frame();
    EXPECT_FALSE(bObject);
    EXPECT_EQ(Only("b").back(), "OnDestroy");
    EXPECT_EQ(engine::ObjectSystem::ObjectCount(), 0u);
}

// A child's OnDestroy that adds a component to its dying root (a lookup that
// creates what it does not find): the root's own components were already let
// go, so the late one must never run and no list may keep it past the free.
TEST_F(LifecycleTest, AComponentAddedToAnObjectOnItsWayOutNeverRuns) {
    auto* root = GameObject::Create("Root");
    struct AddsToRoot : Component {
        // Goes up from the child to the root, which is being destroyed in the same pass.
        void OnDestroy() override { AddRecorder(gameObject()->root(), "late"); }
    };
    GameObject::Create("Child", root)->AddComponent<AddsToRoot>();
    coretest::Frame();
    // Taken while root and child are alive, so the later comparison shows their components really
    // went.
    const std::size_t before = engine::ObjectSystem::ComponentCount();
    GameObject::Destroy(root);
    coretest::Frames(3);  // under the sanitizer, a kept pointer reads freed memory here
    // Empty means not even Awake ran, although the attach on a live object would have called it.
    EXPECT_TRUE(Only("late").empty());
    EXPECT_EQ(engine::ObjectSystem::ObjectCount(), 0u);
    EXPECT_LT(engine::ObjectSystem::ComponentCount(), before);
    EXPECT_EQ(engine::ObjectSystem::ComponentCount(), 0u);
}

// The messages go out directly, without a frame. A component on an inactive object gets none of
// them, though it was awake before.
TEST_F(LifecycleTest, ApplicationPauseAndQuitReachActiveComponents) {
    AddRecorder(GameObject::Create("A"), "a");
    auto* hidden = GameObject::Create("H");
    AddRecorder(hidden, "h");
    hidden->SetActive(false);
    engine::ObjectSystem::SendApplicationPause(true);
    engine::ObjectSystem::SendApplicationPause(false);
    engine::ObjectSystem::SendApplicationQuit();
    EXPECT_EQ(Only("a"), (Events{"Awake", "OnEnable", "Pause", "Resume", "Quit"}));
    EXPECT_EQ(Only("h"), (Events{"Awake", "OnEnable", "OnDisable"}));
}

// The pattern of the game's long-lived services: the first instance wins, later
// copies remove themselves as soon as they wake.
class Service : public Component {
public:
    // A static Ref, shared by the copies and outliving a single test, so the test that uses it has
    // to reset it.
    static inline Ref<Service> instance;
    int starts = 0;
    void Awake() override {
        // The Ref reads false when empty or when its target is gone, so a new instance can take
        // over. The second check keeps the holder from destroying itself.
        if (instance && instance.get() != this) {
            GameObject::Destroy(gameObject());
            return;
        }
        instance = this;
        // Reached just by the instance that won, so a duplicate is not kept across scene switches.
        engine::SceneManager::DontDestroyOnLoad(gameObject());
    }
    void Start() override { ++starts; }
};

TEST_F(LifecycleTest, DuplicateSingletonDestroysItselfWhenCreated) {
    auto* first = GameObject::Create("Service")->AddComponent<Service>();
    coretest::Frame();
    auto* dupObject = GameObject::Create("Service");
    Ref<GameObject> dup = dupObject;
    // Awake runs inside AddComponent and destroys its own object, so the pointer returned is
    // already dead. It may still be asked IsAlive until the flush.
    auto* second = dupObject->AddComponent<Service>();
    // The Ref turns false at once, without waiting for a frame.
    EXPECT_FALSE(dup);
    EXPECT_FALSE(second->IsAlive());
    EXPECT_EQ(Service::instance.get(), first);
    coretest::Frame();
    EXPECT_EQ(GameObject::FindObjectsOfType<Service>().size(), 1u);
    // The first instance started once and was left alone by the duplicate's arrival.
    EXPECT_EQ(first->starts, 1);
    Service::instance.reset();
}

TEST_F(LifecycleTest, RoutinesStopWithTheirObject) {
    struct Ticker : Component {
        int ticks = 0;
        // Endless on purpose, so it can be ended only from outside. It works on the component's
        // own ticks, so it must not be resumed after the component is freed.
        engine::Routine Count() {
            for (;;) {
                ++ticks;
                co_await engine::NextFrame{};
            }
        }
    };
    auto* go = GameObject::Create("T");
    auto* t = go->AddComponent<Ticker>();
    t->StartRoutine(t->Count());
    coretest::Frames(2);
    // Compared with itself later, so the test does not depend on how many ticks two frames give.
    const int before = t->ticks;
    go->SetActive(false);
    coretest::Frames(2);
    EXPECT_EQ(t->ticks, before);
    go->SetActive(true);  // a deactivated owner's routines are gone, not paused
    coretest::Frames(2);
    EXPECT_EQ(t->ticks, before);

    // The reactivated component can start a new routine; the earlier one does not come back.
    t->StartRoutine(t->Count());
    GameObject::Destroy(go);  // the waiting frame goes with the component
    coretest::Frames(2);
    // An empty scheduler shows that the waiting routine was removed, not merely skipped.
    EXPECT_EQ(engine::detail::RoutineScheduler::Main().Count(), 0u);
}

}  // namespace
