// The coin collector animation on a small canvas: waves, flights, landings,
// the target's pulse and the pool.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/time.h"
#include "engine/testing/harness.h"
#include "engine/ui/canvas.h"
#include "presentation/bf_ui_collector.h"
#include "presentation/bf_ui_collector_caller.h"
#include "presentation/bf_ui_collector_item.h"
#include "presentation/collector_target_resource.h"

namespace quiz::testing {
namespace {

using Brightfold::BFUICollector;
using Brightfold::BFUICollectorCaller;

// An icon that notes when each of its flights starts.
struct LaunchLog {
    // Static because the icons are created from the template by the collector, so a test holds no
    // pointer to them. It outlives each test, which is why SetUp and the wave cases clear it.
    static inline std::vector<double> launches;
};

class RecordingItem : public Brightfold::BFUICollectorItem {
  public:
    void OnCollectStarted() override { LaunchLog::launches.push_back(engine::Time::time()); }
    static void Describe(engine::Fields&) {}
};
// Registration is what lets the "type" string in kItem resolve to this class when the template is
// parsed.
ENGINE_COMPONENT(RecordingItem);

// Two tests find icons in the canvas by the name "Icon", so renaming it here means changing those
// lookups too.
constexpr const char* kItem = R"({"name": "Icon",
    "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "size": [40, 40]},
    "components": [{"type": "RecordingItem"}]})";

constexpr float kFrame = 1.f / 60.f;

class CollectorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetPrintEnabled(false);
        LaunchLog::launches.clear();
        auto item = engine::Prefab::Parse(kItem, "templates/TestIcon.json");
        ASSERT_TRUE(item.ok()) << item.error();
        itemTemplate = *item;
        // Two waves of two icons: the second leaves at 0.1 s and lands at 0.6 s, so stepping one
        // second covers the whole collection.
        caller = BFUICollectorCaller::FromJson(R"({"totalAmount": 4, "interval": 2, "intervalTime": 0.1,
                                                   "movementDuration": 0.5})",
                                               "test");
        ASSERT_NE(caller, nullptr);
    }

    // A 1080 × 1920 canvas holding a source at the bottom and the target at the top.
    BFUICollector* Build(bool pulseTarget = false, int poolSize = 10) {
        canvas = engine::GameObject::Create("Canvas", nullptr, true);
        // Kept inactive while it is assembled: the collector checks its caller, template and
        // canvas on activation, so they must be in place before SetActive(true). Each call
        // overwrites the fixture's pointers, so a test that builds repeatedly destroys the old
        // canvas first.
        canvas->SetActive(false);
        canvas->AddComponent<engine::Canvas>();
        source = engine::GameObject::Create("Source", canvas, true);
        source->rectTransform()->SetAnchoredPosition({-300, -700});
        // The target sits on a canvas of its own inside a bar, like the coin counter.
        auto* bar = engine::GameObject::Create("Bar", canvas, true);
        bar->rectTransform()->SetAnchoredPosition({300, 800});
        bar->AddComponent<engine::Canvas>();
        target = engine::GameObject::Create("Target", bar, true);
        target->rectTransform()->SetAnchoredPosition({100, 50});
        target->rectTransform()->SetSizeDelta({60, 60});
        if (pulseTarget) target->AddComponent<Brightfold::CollectorTargetResource>();
        auto* collector = target->AddComponent<BFUICollector>();
        collector->_collectorCallers = {caller};
        collector->_itemTemplate = itemTemplate;
        collector->_itemPoolSize = poolSize;
        canvas->SetActive(true);
        h.StepFrames(1);
        return collector;
    }

    // Starts a collection that counts its landings and completions.
    void Collect(BFUICollector* c, int total, int waves, float between, float duration = 1.f, bool follow = false) {
        c->Collect(source, nullptr, total, waves, between, duration, follow, [this] { ++landed; },
                   [this] {
                       ++completions;
                       // Copies the count at the moment of completion, so a completion that came
                       // before the last landing would show as a smaller number.
                       landedAtCompletion = landed;
                   },
                   Brightfold::EasingCurve::EaseInOut());
    }

    // Declared first, so it is constructed before the other members and destroyed after them,
    // including the shared template and caller.
    engine::testing::Harness h;
    std::shared_ptr<engine::Prefab> itemTemplate;
    std::shared_ptr<BFUICollectorCaller> caller;
    engine::GameObject* canvas = nullptr;
    engine::GameObject* source = nullptr;
    engine::GameObject* target = nullptr;
    int landed = 0;
    int completions = 0;
    // No count of landings can be -1, so the value also tells that no completion has happened yet.
    int landedAtCompletion = -1;
};

TEST(CollectorWaves, SplitsTheIconsAsEvenlyAsTheyGo) {
    struct Case {
        int total, interval;
        std::vector<int> waves;
    };
    // The remainder goes to the earliest waves: 7 in 3 is 2 each with 1 left over, giving 3, 2, 2.
    // With fewer icons than waves the tail is zeros, and an interval of zero or less puts
    // everything into one wave.
    const Case cases[] = {
        {30, 5, {6, 6, 6, 6, 6}}, {7, 3, {3, 2, 2}},  {2, 5, {1, 1, 0, 0, 0}},
        {5, 0, {5}},              {5, -2, {5}},       {0, 3, {0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BFUICollector::CalculateAmounts(c.total, c.interval), c.waves) << c.total << " in " << c.interval;
}

// Icons leave wave by wave; the collection is complete once, with its last icon.
TEST_F(CollectorTest, WavesLeaveOnTimeAndCompleteOnceAfterTheLastIcon) {
    struct Case {
        int total, waves;
        std::vector<double> departures;  // one entry per icon, seconds after the call
    };
    const Case cases[] = {
        {30, 5, [] {
             // Six icons share each departure time, from 0 for the first wave to 0.4 s for the
             // fifth.
             std::vector<double> d;
             for (int w = 0; w < 5; ++w) d.insert(d.end(), 6, 0.1 * w);
             return d;
         }()},
        {7, 3, {0, 0, 0, 0.1, 0.1, 0.2, 0.2}},
        {2, 5, {0, 0.1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.total) + " in " + std::to_string(c.waves));
        auto* collector = Build();
        LaunchLog::launches.clear();
        landed = completions = 0;
        // Launches are recorded in engine time, which does not start at zero for each case, so
        // they are compared relative to this moment.
        const double start = engine::Time::time();
        Collect(collector, c.total, c.waves, 0.1f);
        // Flights last the default 1 s, so even the first wave is still in the air at 0.95 s. The
        // next step reaches 1.55 s, past the latest landing: 0.4 + 1 = 1.4 s for 30 icons in 5
        // waves.
        h.Step(0.95f);
        EXPECT_EQ(landed, 0) << "an icon landed before its flight was over";
        h.Step(0.6f);
        // Must be an ASSERT, since the loop below indexes launches by the expected count.
        ASSERT_EQ(LaunchLog::launches.size(), c.departures.size());
        for (size_t i = 0; i < c.departures.size(); ++i)
            EXPECT_NEAR(LaunchLog::launches[i] - start, c.departures[i], kFrame * 1.5) << "icon " << i;
        EXPECT_EQ(landed, c.total);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(landedAtCompletion, c.total);
        engine::GameObject::Destroy(canvas);
        h.StepFrames(1);
    }
}

TEST_F(CollectorTest, NoIconsMeansNoFlightAndNoCompletion) {
    auto* collector = Build();
    Collect(collector, 0, 3, 0.1f);
    // Far longer than three waves and a flight would need (0.2 + 1 s). Completion stays silent for
    // a total of zero, so code that waits for it has to handle that case itself.
    h.Step(3.f);
    EXPECT_TRUE(LaunchLog::launches.empty());
    // Also shows that the pool starts empty: building and activating the collector creates no
    // icons in advance.
    EXPECT_EQ(collector->ItemsCreated(), 0);
    EXPECT_EQ(landed, 0);
    EXPECT_EQ(completions, 0);
}

// The target moves away halfway through the flight: a following icon lands on
// it where it is now, the others where it was when they left.
TEST_F(CollectorTest, FollowingIconsReachAMovingTarget) {
    for (bool follow : {true, false}) {
        SCOPED_TRACE(follow ? "follow" : "no follow");
        auto* collector = Build();
        const engine::Vec3 before = target->transform().position();
        // A position far off the canvas, so the checks fail in both modes if no landing is seen or
        // no icon is found.
        engine::Vec3 landedAt{1e9f, 1e9f, 0};
        collector->Collect(
            source, nullptr, 1, 1, 0, 1.f, follow,
            [&] {
                // Icons fly as children of the root canvas, not of the target's own one. The icon
                // must still be there, at its final position, when the landing callback runs.
                for (auto* child : canvas->children())
                    if (child->name() == "Icon") landedAt = child->transform().position();
            },
            nullptr, Brightfold::EasingCurve::EaseInOut());
        h.Step(0.5f);
        // Half of the 1 s flight is over here; the 0.7 s after it carries the icon past its
        // landing.
        target->rectTransform()->SetAnchoredPosition({-750, -200});
        const engine::Vec3 after = target->transform().position();
        h.Step(0.7f);
        // Compared on the screen, in world units (10 span its height).
        const engine::Vec3 expected = follow ? after : before;
        EXPECT_NEAR(landedAt.x, expected.x, 1e-3f);
        EXPECT_NEAR(landedAt.y, expected.y, 1e-3f);
        engine::GameObject::Destroy(canvas);
        h.StepFrames(1);
    }
}

// A plain target receives every icon; a resource target also swells on each landing.
TEST_F(CollectorTest, TargetsReceiveWithOrWithoutThePulse) {
    for (bool pulse : {false, true}) {
        SCOPED_TRACE(pulse ? "resource target" : "plain target");
        auto* collector = Build(pulse);
        engine::Vec2 sizeAtLanding;
        collector->Collect(
            source, nullptr, 3, 1, 0, 0.5f, false,
            [&] {
                ++landed;
                sizeAtLanding = target->rectTransform()->sizeDelta();
            },
            [&] { ++completions; }, Brightfold::EasingCurve::EaseInOut());
        h.Step(0.6f);
        EXPECT_EQ(landed, 3);
        EXPECT_EQ(completions, 1);
        // The swell is already applied when the callback runs: 60 × 1.3 = 78. The three icons
        // leave together and the last landing's size is the one kept, so 78 also shows that pulses
        // do not multiply; three stacked would give about 132.
        EXPECT_FLOAT_EQ(sizeAtLanding.x, pulse ? 78.f : 60.f);
        // Now 0.75 s after the call, so the pulse has at most about 0.25 s from the landing at 0.5
        // s to return to the original size.
        h.Step(0.15f);
        EXPECT_FLOAT_EQ(target->rectTransform()->sizeDelta().x, 60.f) << "the pulse did not settle";
        engine::GameObject::Destroy(canvas);
        h.StepFrames(1);
        landed = completions = 0;
    }
}

TEST_F(CollectorTest, PoolKeepsAtMostItsSizeAndReusesIcons) {
    auto* collector = Build(false, 4);
    Collect(collector, 3, 1, 0, 0.3f);
    // Longer than the 0.3 s flight, so all three icons are back in the pool before the next
    // collection asks for them.
    h.Step(0.4f);
    Collect(collector, 3, 1, 0, 0.3f);
    h.Step(0.4f);
    EXPECT_EQ(collector->ItemsCreated(), 3) << "the second collection should reuse the first one's icons";
    // Nine icons exceed both the three idle ones and the pool's size of 4. After landing four are
    // kept and five are destroyed; landings add up to 3 + 3 + 9 = 15.
    Collect(collector, 9, 1, 0, 0.3f);
    h.Step(0.4f);
    EXPECT_EQ(landed, 15);
    EXPECT_EQ(collector->PoolIdleCount(), 4);
    h.StepFrames(1);
    int icons = 0;
    // Idle icons stay children of the canvas, so this counts the pooled ones. The frame stepped
    // before it lets the surplus icons be removed.
    for (auto* child : canvas->children()) icons += child->IsAlive() && child->name() == "Icon";
    EXPECT_EQ(icons, 4) << "icons beyond the pool's size must go when they land";
}

// Code asks through the caller asset; only a live collector answers it.
TEST_F(CollectorTest, CallerReachesItsCollectorWhileItLives) {
    // With no collector built yet, the request is dropped: it is not queued for a later collector,
    // as the count of exactly 4 further down confirms.
    caller->Collect(nullptr, [&] { ++landed; }, nullptr);
    h.Step(1.f);
    EXPECT_EQ(landed, 0);

    Build();
    EXPECT_TRUE(caller->IsServed());
    caller->Collect(source, [&] { ++landed; }, [&] { ++completions; });
    h.Step(1.f);
    EXPECT_EQ(landed, 4) << "the asset's amount";
    EXPECT_EQ(completions, 1);

    engine::GameObject::Destroy(canvas);
    h.StepFrames(1);
    EXPECT_FALSE(caller->IsServed());
    // The fixture still holds the caller asset after its collector is gone, so the call is valid
    // and simply has no effect.
    caller->Collect(nullptr, [&] { ++landed; }, nullptr);
    h.Step(1.f);
    EXPECT_EQ(landed, 4);
}

TEST_F(CollectorTest, MissingPartsAreReported) {
    auto* root = engine::GameObject::Create("Loose", nullptr, true);
    root->SetActive(false);
    root->AddComponent<BFUICollector>();
    // The capture has to exist before activation, because that is when the messages are logged.
    // All three are expected from one activation, so one missing part must not stop the checks for
    // the others.
    engine::LogCapture logs;
    root->SetActive(true);
    EXPECT_TRUE(logs.Contains("Collector Caller is not set!"));
    EXPECT_TRUE(logs.Contains("BFUICollector must be a child of a Canvas!"));
    EXPECT_TRUE(logs.Contains("Item template is not set!"));
}

}  // namespace
}  // namespace quiz::testing
