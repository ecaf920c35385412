/*
 * Runs the whole engine loop through a harness and compares what components, systems and routines
 * write into a shared log with the expected order. A component or system calls the note function,
 * which appends to the log of the running fixture, and the test steps frames and inspects the
 * result. Further tests cover routines whose object ends during a wait, pausing and quitting,
 * command line parsing, the opening of addresses and screen orientation. Systems and the address
 * opener are registered through static calls, so tests that add them must also take them away.
 */
#include "engine/core/engine_loop.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/testing/harness.h"

using namespace engine;

namespace {

// Components have no link to the fixture, so the log is reached through this pointer. It is set
// for the length of one test, and notes made while it is null are dropped.
std::vector<std::string>* gLog = nullptr;
void Note(std::string s) {
    if (gLog) gLog->push_back(std::move(s));
}

// Kept as a local in a coroutine, it reports when the coroutine's frame is destroyed, whether the
// body finished or was abandoned in a wait. The flag must outlive the frame.
struct Guard {
    bool* destroyed;
    ~Guard() { *destroyed = true; }
};

// Writes its lifecycle into the log; frame 1 starts the routines the order test watches.
class Recorder : public Component {
public:
    // Called after the component has logged its own update, so effects of the callback appear
    // behind that entry.
    std::function<void(Recorder&)> onUpdate;
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "paused" : "resumed"); }
    void OnApplicationQuit() override { Note("quit"); }
};

// Destroyed by the order test: only its OnDestroy belongs in the log.
class DestroyNote : public Component {
public:
    void OnDestroy() override { Note("OnDestroy"); }
};

class EngineLoopTest : public ::testing::Test {
protected:
    void SetUp() override { gLog = &log; }
    void TearDown() override {
        // Systems are registered with the loop and not with a harness. Left in place, they would
        // run in later tests.
        for (auto id : systems) EngineLoop::RemoveSystem(id);
        gLog = nullptr;
    }
    void AddSystems() {
        const std::pair<Phase, const char*> phases[] = {{Phase::Input, "input"},
                                                        {Phase::Animation, "animation"},
                                                        {Phase::Layout, "layout"},
                                                        {Phase::Render, "render"},
                                                        {Phase::PostRender, "post-render"}};
        for (const auto& [phase, name] : phases) {
            std::string n = name;
            // The id is the handle for removal, so it is kept until teardown.
            systems.push_back(EngineLoop::AddSystem(phase, [n] { Note(n); }));
        }
    }
    std::vector<std::string> log;
    std::vector<EngineLoop::SystemId> systems;
};

// The strings are taken by value because they must live in the coroutine frame: the caller's
// temporaries are gone by the time the first wait ends.
Routine Mark(std::string afterNext, std::string atEnd) {
    co_await NextFrame{};
    Note(afterNext);
    co_await EndOfFrame{};
    Note(atEnd);
}

TEST_F(EngineLoopTest, AFrameRunsItsPhasesInOrder) {
    engine::testing::Harness h;
    ASSERT_TRUE(h.ok()) << h.initError();
    AddSystems();
    auto* rec = GameObject::Create("Recorder")->AddComponent<Recorder>();
    auto* doomed = GameObject::Create("Doomed", rec->gameObject());
    doomed->AddComponent<DestroyNote>();
    // The routine started in frame 1 suspends at once and resumes in frame 2, between Update and
    // LateUpdate. The object is destroyed during Update of frame 2, yet its OnDestroy is expected
    // last, since Destroy is deferred to the end of the frame.
    rec->onUpdate = [doomed](Recorder& r) {
        if (Time::frameCount() == 1) r.StartRoutine(Mark("routine", "end-of-frame routine"));
        if (Time::frameCount() == 2) GameObject::Destroy(doomed);
    };
    h.StepFrames(1);
    // Drops frame 1 with its Start entry, so that the comparison covers exactly frame 2.
    log.clear();
    h.StepFrames(1);
    const std::vector<std::string> expected = {
        "input", "Update", "routine", "LateUpdate", "animation", "layout", "render", "post-render",
        "end-of-frame routine", "OnDestroy"};
    EXPECT_EQ(log, expected);
}

TEST_F(EngineLoopTest, SystemsAddedOrRemovedDuringAFrameTakeEffectNextFrame) {
    engine::testing::Harness h;
    EngineLoop::SystemId self = 0;
    int late = 0, selfRuns = 0;
    // The id is captured by reference because it is not known until AddSystem returns. The
    // callback removes itself while it is running, which the loop has to tolerate.
    self = EngineLoop::AddSystem(Phase::Layout, [&] {
        ++selfRuns;
        EngineLoop::RemoveSystem(self);
        systems.push_back(EngineLoop::AddSystem(Phase::Input, [&] { ++late; }));
    });
    h.StepFrames(3);
    EXPECT_EQ(selfRuns, 1);
    // The input system is added in frame 1 and then runs in frames 2 and 3.
    EXPECT_EQ(late, 2);
}

// A component whose routine waits a second, holding a guard in its frame.
class Waiter : public Component {
public:
    bool* frameGone = nullptr;
    bool* resumed = nullptr;
    // The pointers are read when Start runs, not on creation, so a test can fill them in between
    // AddComponent and the first step.
    void Start() override { StartRoutine(Wait(frameGone, resumed)); }
    // Static with plain pointer parameters, which are copied into the coroutine frame; the body
    // never reaches back into a component that may have been destroyed.
    static Routine Wait(bool* gone, bool* resumed) {
        Guard g{gone};
        co_await WaitForSeconds(1.f);
        *resumed = true;
    }
};

TEST_F(EngineLoopTest, RoutinesDieWithTheirObjectMidWait) {
    struct Case {
        const char* name;
        std::function<void(GameObject*)> end;
    };
    const Case cases[] = {
        {"destroyed", [](GameObject* o) { GameObject::Destroy(o); }},
        {"destroyed at once", [](GameObject* o) { GameObject::DestroyImmediate(o); }},
        {"deactivated", [](GameObject* o) { o->SetActive(false); }},
        {"parent deactivated", [](GameObject* o) { o->parent()->SetActive(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::Harness h;
        bool gone = false, resumed = false;
        auto* parent = GameObject::Create("Parent");
        auto* w = GameObject::Create("Waiter", parent)->AddComponent<Waiter>();
        w->frameGone = &gone;
        w->resumed = &resumed;
        // Half of the one-second wait passes, so Start has run and the routine is suspended when
        // the object ends.
        h.Step(0.5f);
        ASSERT_FALSE(gone);
        // Fetched before the object is ended, since the component pointer may no longer be valid
        // afterwards.
        GameObject* obj = w->gameObject();
        c.end(obj);
        // Another step gives a deferred Destroy the chance to take effect.
        h.Step(0.1f);
        EXPECT_TRUE(gone);
        // Matches both deactivation cases. In the other two the object no longer exists and must
        // not be touched.
        if (std::string(c.name).find("deactivated") != std::string::npos) {
            parent->SetActive(true);
            obj->SetActive(true);  // coming back does not bring the routine back
        }
        // Takes the total to 2.6 seconds, well past the end of the wait, so a routine that had
        // survived would have set the flag by now.
        h.Step(2.f);
        EXPECT_FALSE(resumed);
    }
}

TEST_F(EngineLoopTest, PauseAndQuitReachComponentsAndQuitEndsTheRun) {
    engine::testing::Harness h;
    GameObject::Create("Recorder")->AddComponent<Recorder>();
    h.StepFrames(1);
    log.clear();
    // Both notices are sent between frames and are expected in the log without another step.
    EngineLoop::SendApplicationPause(true);
    EngineLoop::SendApplicationPause(false);
    Application::Quit();
    h.StepFrames(5);  // nothing runs once quitting
    h.loop().Shutdown();
    // A second shutdown must do nothing: quit and OnDestroy are each expected once. The missing
    // Update entries show that the five frames above did not run.
    h.loop().Shutdown();
    EXPECT_EQ(log, (std::vector<std::string>{"paused", "resumed", "quit", "OnDestroy"}));
}

TEST(CommandLineTest, ParsesEveryOption) {
    auto cl = CommandLine::Parse({"--data-dir", "/tmp/d", "--headless", "--backend", "software", "--script", "s.txt",
                                  "--dump-tree", "--screenshot", "shot.png", "--frames", "12", "--size", "720x1280",
                                  "--seed", "4294967295", "--category", "europe_Flag", "--verbose"});
    ASSERT_TRUE(cl) << cl.error();
    EXPECT_EQ(cl->dataDir, "/tmp/d");
    EXPECT_TRUE(cl->headless);
    EXPECT_EQ(cl->backend, "software");
    EXPECT_EQ(cl->script, "s.txt");
    EXPECT_TRUE(cl->dumpTree);
    EXPECT_EQ(cl->screenshot, "shot.png");
    EXPECT_EQ(cl->frames, 12);
    EXPECT_EQ(cl->width, 720);
    EXPECT_EQ(cl->height, 1280);
    // The largest value that fits in 32 unsigned bits; one more is refused in the test below.
    EXPECT_EQ(cl->seed, 4294967295u);
    // Options without a field of their own are kept by name. One that has no value reads as
    // "true", and a missing one gives the fallback passed to Get.
    EXPECT_EQ(cl->Get("category"), "europe_Flag");
    EXPECT_EQ(cl->Get("verbose"), "true");
    EXPECT_EQ(cl->Get("missing", "x"), "x");

    auto plain = CommandLine::Parse(std::vector<std::string>{});
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->backend, "window");
    EXPECT_FALSE(plain->seed);
    // Headless by itself changes the default backend from window to null, while the explicit
    // software choice above is left alone.
    auto headless = CommandLine::Parse({"--headless"});
    ASSERT_TRUE(headless);
    EXPECT_EQ(headless->backend, "null");
}

TEST(CommandLineTest, RejectsBadInput) {
    // Each list breaks one rule, such as a value without an option, a contradiction between
    // headless and the window backend, a negative or non-numeric count, a zero width, or an option
    // that lacks its value.
    const std::vector<std::vector<std::string>> bad = {
        {"stray"},
        {"--backend", "opengl"},
        {"--headless", "--backend", "window"},
        {"--frames", "-1"},
        {"--frames", "ten"},
        {"--size", "720"},
        {"--size", "0x100"},
        {"--size", "720x1280x3"},
        {"--seed", "-5"},
        {"--seed", "4294967296"},
        {"--script"},
    };
    for (const auto& args : bad) {
        SCOPED_TRACE(::testing::PrintToString(args));
        auto cl = CommandLine::Parse(args);
        EXPECT_FALSE(cl);
        EXPECT_FALSE(cl.error().empty());
    }
}

TEST(ApplicationTest, OpensOnlyWebAndMailAddresses) {
    std::vector<std::string> opened;
    // Replaces the real opener, so that the test launches nothing and can see which addresses get
    // through.
    Application::SetURLOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // The scheme is matched without regard to case. A permitted scheme is not sufficient: the
    // address also needs something after it and may not contain a space or a line break.
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org/app?id=1", true},
        {"HTTP://example.org", true},
        {"mailto:team@example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--help", false},
        {"-https://x", false},
        {"", false},
    };
    for (const auto& [url, ok] : cases) {
        SCOPED_TRACE(url);
        opened.clear();
        EXPECT_EQ(Application::OpenURL(url), ok);
        // Checks the opener as well as the return value, because a refused address must not be
        // handed on at all.
        EXPECT_EQ(opened.size(), ok ? 1u : 0u);
    }
    // The installed callback refers to the local vector and has to go before that vector does.
    Application::SetURLOpener(nullptr);
}

TEST(ApplicationTest, ScreenOrientationFollowsTheSize) {
    Screen::SetSize(540, 960);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    Screen::SetSize(1280, 720);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Landscape);
    EXPECT_EQ(Screen::width(), 1280);
    // Compares against a fixed name, so this line ties the test to a Linux build.
    EXPECT_STREQ(Application::platform(), "Linux");
}

}  // namespace
