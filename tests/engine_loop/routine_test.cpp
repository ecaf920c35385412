/*
 * Drives the routine scheduler directly, without an engine loop, on a manual clock of 60 steps per
 * second. Each simulated frame advances the clock, runs an optional update callback, ticks the
 * waiting routines and then runs the end-of-frame ones; a test counts frames or reads the log to
 * see when a routine resumed. The tests cover the kinds of wait, nested routines and tasks, the
 * ways a routine can be stopped, exceptions and asynchronous operations. Guards inside the
 * coroutines show whether their frames were really freed.
 */
#include "engine/core/routine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"

using namespace engine;
using engine::detail::RoutineScheduler;

namespace {

// Sets a flag when the frame holding it is destroyed.
struct Guard {
    bool* destroyed;
    ~Guard() { *destroyed = true; }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With fixed steps a duration is a number of frames, 0.5 seconds being 30, and results do
        // not depend on the speed of the machine. The clock is global, which is why it is reset
        // both before and after a test.
        Time::UseManualClock(true);
        Time::SetManualStep(1.f / 60.f);
        Time::Reset();
        Time::SetTimeScale(1);
    }
    void TearDown() override {
        sched.Clear();
        Time::Reset();
        Time::SetTimeScale(1);
    }
    // One frame in engine order: clock, Update (the callback), routines, end of frame.
    void Frame() {
        Time::BeginFrame();
        if (onUpdate) onUpdate();
        // Written before the pass it announces, so an entry that follows it in the log was made by
        // that pass.
        log.push_back("tick");
        sched.Tick();
        log.push_back("eof");
        sched.RunEndOfFrame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    RoutineScheduler sched;
    std::vector<std::string> log;
    std::function<void()> onUpdate;
};

enum class Wait { Scaled, Realtime, Next };

Routine WaitThenMark(Wait kind, float seconds, std::uint64_t* resumedAt) {
    // One of the three waits applies; the frame number is then stored as soon as the routine goes
    // on. The pointer has to stay valid for as long as the routine waits.
    if (kind == Wait::Scaled) co_await WaitForSeconds(seconds);
    if (kind == Wait::Realtime) co_await WaitForSecondsRealtime(seconds);
    if (kind == Wait::Next) co_await NextFrame{};
    *resumedAt = Time::frameCount();
}

TEST_F(RoutineTest, WaitsResumeOnTheRightFrameUnderTimeScale) {
    struct Case {
        const char* name;
        Wait kind;
        float seconds;
        float timeScale;
        std::uint64_t expectedFrame;  // 0: still waiting after 200 frames
    };
    // At half speed each frame adds 1/120 of a second of scaled time, so 0.5 seconds take 60
    // frames. At scale 0 scaled time stands still and the result stays 0, while the realtime wait
    // still ends at frame 30.
    const Case cases[] = {
        {"scaled", Wait::Scaled, 0.5f, 1.f, 30},
        {"scaled at half speed", Wait::Scaled, 0.5f, 0.5f, 60},
        {"scaled while paused", Wait::Scaled, 0.5f, 0.f, 0},
        {"realtime while paused", Wait::Realtime, 0.5f, 0.f, 30},
        {"zero seconds still yields a frame", Wait::Scaled, 0.f, 1.f, 1},
        {"next frame", Wait::Next, 0.f, 1.f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the frame count back, so that the expected frame is counted from the start of each
        // case.
        Time::Reset();
        Time::SetTimeScale(c.timeScale);
        std::uint64_t resumedAt = 0;
        sched.Start(WaitThenMark(c.kind, c.seconds, &resumedAt));
        Frames(200);
        EXPECT_EQ(resumedAt, c.expectedFrame);
        // The paused case is still waiting and holds a pointer to a variable of this iteration, so
        // it must be dropped before the next one.
        sched.Clear();
    }
}

TEST_F(RoutineTest, WaitUntilAndWaitWhileCheckOncePerFrameAfterUpdate) {
    bool flag = false;
    int resumedUntil = 0, resumedWhile = 0;
    // A coroutine made from a lambda reads its captures through the closure object, not from its
    // own frame. The closure therefore needs a name and must outlive the routine; calling a
    // temporary would leave the captures dangling after the first wait.
    auto until = [&]() -> Routine {
        co_await WaitUntil([&flag] { return flag; });
        resumedUntil = static_cast<int>(Time::frameCount());
    };
    auto whileFalse = [&]() -> Routine {
        co_await WaitWhile([&flag] { return !flag; });
        resumedWhile = static_cast<int>(Time::frameCount());
    };
    sched.Start(until());
    sched.Start(whileFalse());
    // The condition is checked in the tick that follows Update, so both routines resume in frame 5
    // and not in frame 6.
    onUpdate = [&] {
        if (Time::frameCount() == 5) flag = true;  // set during Update: seen the same frame
    };
    Frames(10);
    EXPECT_EQ(resumedUntil, 5);
    EXPECT_EQ(resumedWhile, 5);

    // Already true: no suspension at all.
    bool ranOn = false;
    auto immediate = [&]() -> Routine {
        co_await WaitUntil([] { return true; });
        ranOn = true;
    };
    // Start runs the body up to its first real wait before it returns. This one has none, so the
    // handle already refers to a finished routine.
    const RoutineHandle h = sched.Start(immediate());
    EXPECT_TRUE(ranOn);
    EXPECT_FALSE(sched.IsRunning(h));
}

TEST_F(RoutineTest, EndOfFrameRunsAfterRoutinesOfTheSameFrameAndBeforeTheNextUpdate) {
    auto r = [&]() -> Routine {
        log.push_back("started");
        co_await EndOfFrame{};
        log.push_back("end of frame");
        co_await NextFrame{};
        log.push_back("next frame");
        co_await EndOfFrame{};
        log.push_back("end of frame again");
    };
    onUpdate = [&] {
        log.push_back("update");
        // Started during Update, the routine reaches its end-of-frame wait in time for the same
        // frame. The wait for the next frame then begins in the end-of-frame pass and is over in
        // the tick of frame 2.
        if (Time::frameCount() == 1) sched.Start(r());
    };
    Frames(3);
    const std::vector<std::string> expected = {
        "update", "started", "tick", "eof", "end of frame",                 // frame 1
        "update", "tick", "next frame", "eof", "end of frame again",        // frame 2
        "update", "tick", "eof"};                                           // frame 3
    EXPECT_EQ(log, expected);
}

// Suspends for a frame before giving its value, whereas the next task finishes without suspending;
// the parent has to receive a result either way.
Task<int> Doubled(int v) {
    co_await NextFrame{};
    co_return v * 2;
}
Task<std::string> Named(std::string s) { co_return s + "!"; }
Routine Child(std::vector<std::string>* log, bool* childFrameGone) {
    Guard g{childFrameGone};
    log->push_back("child start");
    co_await WaitForSeconds(0.1f);
    log->push_back("child end");
}

TEST_F(RoutineTest, NestedRoutinesAndTasksHandTheirResultsToTheParent) {
    bool childGone = false;
    int doubled = 0;
    std::string named;
    auto parent = [&]() -> Routine {
        log.push_back("parent start");
        co_await Child(&log, &childGone);
        log.push_back("parent after child");
        doubled = co_await Doubled(21);
        named = co_await Named("hi");
    };
    sched.Start(parent());
    // The child's 0.1 seconds take about 6 frames and the doubling one more, so 12 leave some
    // room.
    Frames(12);
    EXPECT_TRUE(childGone);
    EXPECT_EQ(doubled, 42);
    EXPECT_EQ(named, "hi!");
    std::vector<std::string> story;
    for (const auto& l : log)
        if (l != "tick" && l != "eof") story.push_back(l);
    EXPECT_EQ(story, (std::vector<std::string>{"parent start", "child start", "child end", "parent after child"}));
    // Finished routines must leave the scheduler, or the count would keep growing.
    EXPECT_EQ(sched.Count(), 0u);
}

// Every child completes without suspending, so the whole loop runs inside Start. If each
// completion resumed the parent through a nested call, 200000 rounds would exhaust the stack.
TEST_F(RoutineTest, ManyChildrenThatFinishAtOnceDoNotGrowTheStack) {
    long long sum = 0;
    auto plain = [&]() -> Routine {
        for (int i = 0; i < 200000; ++i) {
            std::string v = co_await Named("x");
            sum += static_cast<long long>(v.size());
        }
    };
    sched.Start(plain());
    // Each result is "x!" with 2 characters, and 200000 of them make 400000.
    EXPECT_EQ(sum, 400000);
}

struct StopCase {
    const char* name;
    // How the owner's routines are ended, given the scheduler, the handle, the owner key and its token.
    std::function<void(RoutineScheduler&, RoutineHandle, const void*, std::shared_ptr<int>&)> stop;
};

TEST_F(RoutineTest, StoppedOrOrphanedRoutinesNeverResumeAndFreeTheirFrames) {
    // The last case calls nothing on the scheduler: it releases the owner's token, and the
    // scheduler has to notice by itself that the owner is gone.
    const StopCase cases[] = {
        {"StopRoutine", [](auto& s, auto h, auto*, auto&) { s.Stop(h); }},
        {"StopAllRoutines", [](auto& s, auto, auto* key, auto&) { s.StopAll(key); }},
        {"owner destroyed", [](auto& s, auto, auto* key, auto&) { s.OwnerDestroyed(key); }},
        {"owner deactivated", [](auto& s, auto, auto* key, auto&) { s.OwnerDeactivated(key); }},
        {"owner gone without telling", [](auto&, auto, auto*, auto& token) { token.reset(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int owner = 0, bystander = 0;
        auto token = std::make_shared<int>(0);
        bool parentGone = false, childGone = false, resumed = false;
        std::uint64_t bystanderAt = 0;
        auto r = [&]() -> Routine {
            Guard g{&parentGone};
            co_await Child(&log, &childGone);  // stopped while the child waits
            resumed = true;
        };
        // The address serves as the key for stopping by owner, the token as the sign of life. The
        // scheduler may not keep the token alive, or the last case could never end the routine.
        const RoutineHandle h = sched.Start(r(), {&owner, token});
        // An empty token means that lifetime is not tracked; it must not be mistaken for a dead
        // owner.
        sched.Start(WaitThenMark(Wait::Scaled, 0.05f, &bystanderAt), {&bystander, {}});
        // One frame is shorter than both waits, about 6 frames for the child and 3 for the
        // bystander, so everything is suspended when the stop comes.
        Frame();
        c.stop(sched, h, &owner, token);
        // Long enough for the child's wait to have run out, had the routine survived.
        Frames(20);
        EXPECT_TRUE(parentGone);
        EXPECT_TRUE(childGone);
        EXPECT_FALSE(resumed);
        EXPECT_FALSE(sched.IsRunning(h));
        EXPECT_GT(bystanderAt, 0u) << "another owner's routine must go on";
        sched.Clear();
        log.clear();
    }
}

TEST_F(RoutineTest, ARoutineThatStopsItselfIsDestroyedAtItsNextWait) {
    RoutineHandle self;
    bool gone = false, afterWait = false;
    int owner = 0;
    auto r = [&]() -> Routine {
        Guard g{&gone};
        co_await NextFrame{};
        // The routine stops its own owner's routines while it is running, so its frame can be
        // freed no earlier than the following wait.
        sched.StopAll(&owner);
        EXPECT_FALSE(gone) << "the running frame must not be destroyed under itself";
        co_await NextFrame{};
        afterWait = true;
    };
    self = sched.Start(r(), {&owner, {}});
    Frames(3);
    EXPECT_TRUE(gone);
    EXPECT_FALSE(afterWait);
    EXPECT_FALSE(sched.IsRunning(self));
}

TEST_F(RoutineTest, ADeadOwnerCannotStartRoutines) {
    auto token = std::make_shared<int>(0);
    // The weak pointer once had an object and has now expired, which unlike an empty one marks the
    // owner as dead.
    std::weak_ptr<void> weak = token;
    token.reset();
    bool ran = false;
    auto r = [&]() -> Routine {
        ran = true;
        co_return;
    };
    // Calling r creates the coroutine without running its body. The refused Start returns a handle
    // that tests false, and the body must never begin.
    EXPECT_FALSE(sched.Start(r(), {&ran, weak}));
    EXPECT_FALSE(ran);
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutineAndIsLogged) {
    // Has to exist before the frames run, since it is what collects the logged error.
    LogCapture capture;
    bool parentGone = false;
    std::uint64_t otherAt = 0;
    // Waits a frame before throwing, so the exception arises during a tick and not inside Start.
    // It passes through the parent's co_await, and as the parent does not catch it, the parent
    // ends too.
    auto thrower = []() -> Task<int> {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    };
    auto r = [&]() -> Routine {
        Guard g{&parentGone};
        int v = co_await thrower();
        ADD_FAILURE() << "resumed after the child threw: " << v;
    };
    sched.Start(r());
    // An independent routine that has to go on after the failure; its wait lasts about 6 of the 10
    // frames.
    sched.Start(WaitThenMark(Wait::Scaled, 0.1f, &otherAt));
    Frames(10);
    EXPECT_TRUE(parentGone);
    EXPECT_GT(otherAt, 0u);
    EXPECT_TRUE(capture.Contains("boom"));
}

TEST_F(RoutineTest, AwaitingAnAsyncOpResumesWithItsValueOnceDone) {
    AsyncOp<std::string> op;
    std::string got;
    std::uint64_t at = 0;
    auto r = [&]() -> Routine {
        // Awaits its own copy while the test completes the original, so copies of an operation
        // must share one state.
        AsyncOp<std::string> mine = op;
        std::string& v = co_await mine;
        got = v;
        at = Time::frameCount();
    };
    sched.Start(r());
    onUpdate = [&] {
        // Completed during Update of frame 4 and picked up by the tick of that same frame.
        if (Time::frameCount() == 4) op.Complete("loaded");
    };
    Frames(6);
    EXPECT_EQ(got, "loaded");
    EXPECT_EQ(at, 4u);

    // Already done: no wait.
    auto done = AsyncOp<int>::Completed(7);
    int v = 0;
    auto r2 = [&]() -> Routine { v = co_await done; };
    sched.Start(r2());
    // No frame has run since Start, so the value must have been delivered within that call.
    EXPECT_EQ(v, 7);
}

TEST_F(RoutineTest, RoutinesStartedByARoutineRunOnceToTheirFirstWaitThatFrame) {
    int runs = 0;
    auto inner = [&]() -> Routine {
        // Reaches 1 inside Start and 2 after the wait. Start is called here from within a running
        // tick, and the new routine has to be held back until the next one.
        ++runs;
        co_await NextFrame{};
        ++runs;
    };
    auto outer = [&]() -> Routine {
        co_await NextFrame{};
        sched.Start(inner());
    };
    sched.Start(outer());
    Frame();  // outer resumes, starts inner, which must not also resume this pass
    EXPECT_EQ(runs, 1);
    Frame();
    EXPECT_EQ(runs, 2);
}

}  // namespace
