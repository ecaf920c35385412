// Background tasks and steps: results, failures and tasks that die midway.
#include <stdexcept>

#include "startup_fixture.h"
#include "loading/local_resources_manager.h"
#include "loading/loading_step.h"

namespace loadingtest {
namespace {

// Waits one frame before it ends, so a task made from it is still pending right after its start.
// With fail set it ends by an exception and never yields a value.
engine::Task<bool> Answer(bool value, bool fail) {
    co_await engine::NextFrame{};
    if (fail) throw std::runtime_error("disk on fire");
    co_return value;
}

class Tasks : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        // A harness with default options stands in for Start(): these tests need frames to run
        // coroutines, but no menu scene.
        h = std::make_unique<engine::testing::Harness>();
    }
};

TEST_F(Tasks, StepStateFollowsItsTaskAndADeadTaskCountsAsFailed) {
    struct Case {
        const char* what;
        bool value;
        bool fail;
        bool ready;
        bool error;
    };
    // A task that delivers false and one that throws must end in the same step state: not ready,
    // with an error.
    const Case cases[] = {
        {"true result", true, false, true, false},
        {"false result", false, false, true, true},
        {"throws", false, true, false, true},
    };
    for (const auto& c : cases) {
        // The step is given a function that makes the task, not a running task. The case is
        // captured by value, so the function doesn't depend on the loop variable.
        quiz::LoadingStep<bool> step({quiz::LoadingStepType::internet_connection, "m", "e"},
                                     [c] { return quiz::TaskWithData<bool>::Start(Answer(c.value, c.fail)); });
        step.Launch();
        EXPECT_TRUE(step.IsPending()) << c.what;
        // Answer needs one frame to finish; the other two leave room for the step to take over the
        // result.
        h->StepFrames(3);
        EXPECT_FALSE(step.IsPending()) << c.what << ": a step must never stay pending";
        EXPECT_EQ(step.IsReady(), c.ready) << c.what;
        EXPECT_EQ(step.IsError(), c.error) << c.what;
    }
}

TEST_F(Tasks, CompletedCallbackComesOneFrameAfterTheResult) {
    auto task = quiz::TaskWithData<bool>::Start(Answer(true, false));
    int calls = 0;
    // A true adds 1 and a false adds 100, so the final 1 proves a single call with true: two calls
    // would give 2, and a wrong value at least 100.
    task->completed.Add([&](bool v) { calls += v ? 1 : 100; });
    h->StepFrames(1);
    EXPECT_EQ(task->state, quiz::ProcessingState::complete);
    EXPECT_EQ(calls, 0);
    h->StepFrames(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(Tasks, LocalFetchKeepsOneEntryPerNameAndTheSyncAttemptNeedsNoLoad) {
    // Two of the four pictures exist.
    fs::create_directories(assets / "content" / "cat");
    // The first picture of level 7 has no number (7.png) and the third is 7_3.png, so they belong
    // in slots 0 and 2 of the payload. The missing second and fourth must stay as null entries, as
    // otherwise the third picture would move up to slot 1.
    fs::copy_file(fs::path(GEOQUIZ_ASSET_DIR) / "details" / "flags" / "english.png", assets / "content" / "cat" / "7.png");
    fs::copy_file(fs::path(GEOQUIZ_ASSET_DIR) / "details" / "flags" / "german.png", assets / "content" / "cat" / "7_3.png");
    // Only the scratch folder is mounted, so no shipped picture can fill one of the gaps.
    engine::Resources::SetRoots({assets.string()});
    quiz::Level level;
    level.index = 7;
    level.gameType = quiz::GameMode::FourImages;
    level.parents = {"cat"};

    auto manager = std::make_shared<quiz::LocalResourcesManager>();
    auto r = manager->Get<quiz::LevelImagesResource>(level);
    ASSERT_EQ(r->payload.size(), 4u);
    EXPECT_NE(r->payload[0], nullptr);
    EXPECT_EQ(r->payload[1], nullptr);
    EXPECT_NE(r->payload[2], nullptr);
    EXPECT_EQ(r->payload[3], nullptr);

    // The flag asks for the synchronous attempt. No load may be left pending afterwards, yet the
    // result is still delivered through a task, which is complete after one frame.
    auto task = manager->GetAsync<quiz::LevelImagesResource>(level, true);
    EXPECT_EQ(engine::Resources::PendingAsync(), 0u);
    h->StepFrames(1);
    EXPECT_EQ(task->state, quiz::ProcessingState::complete);
    ASSERT_TRUE(task->result);
    EXPECT_EQ(task->result->payload.size(), 4u);
}

}  // namespace
}  // namespace loadingtest
