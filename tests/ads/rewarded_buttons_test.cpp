// The video buttons: the waiting period between two videos and its countdown,
// the stored end of the period, the loading state, and the multiply offer's label.
#include <gtest/gtest.h>

#include <ctime>
#include <functional>

#include "ads/ads_fixture.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/services/ad_overlay.h"
#include "core/save_manager.h"
#include "engine/storage/file_writer.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "monetization/multiply_coins_button.h"
#include "monetization/rewarded_ad_button.h"

namespace quiz::testing {
namespace {

// Paths starting with "@" point the component's fields at the children below. Loading and Timer
// start inactive, so a test that finds either one active knows the running button switched it on.
constexpr const char* kButton = R"({"name": "Video", "rect": {"size": [600, 150]},
    "components": [{"type": "Image"}, {"type": "Button"},
                   {"type": "RewardedAdButton", "timeLabel": "@Timer/Text", "textLabel": "@Label", "icon": "@Icon",
                    "noConnection": "@Loading", "timer": "@Timer"}],
    "children": [{"name": "Icon", "components": [{"type": "Image"}]},
                 {"name": "Label", "components": [{"type": "Text", "text": "Watch a video"}]},
                 {"name": "Loading", "active": false, "components": [{"type": "Text", "text": "..."}]},
                 {"name": "Timer", "active": false, "children": [{"name": "Text", "components": [{"type": "Text"}]}]}]})";

class RewardedButtonTest : public AdsFixture {
protected:
    // Whatever the button should find in PlayerPrefs or the settings has to be set before this
    // call. The two frames let the new component start, so callers read a settled state rather
    // than the prefab's initial one.
    RewardedAdButton* MakeButton() {
        auto prefab = engine::Prefab::Parse(kButton, "templates/video_button.json");
        EXPECT_TRUE(prefab.ok()) << prefab.error();
        engine::GameObject* o = (*prefab)->Instantiate(h.Find("Canvas"));
        h.StepFrames(2);
        return o->GetComponent<RewardedAdButton>();
    }
    // A reference that failed to resolve reads as false here and in Counting instead of crashing
    // the test.
    static bool Usable(RewardedAdButton* b) { return b->adButton && b->adButton->interactable(); }
    static bool Counting(RewardedAdButton* b) { return b->timer && b->timer->activeSelf(); }
    static std::string Countdown(RewardedAdButton* b) { return b->timeLabel ? b->timeLabel->text() : ""; }
    // Formats a UTC time as the device's local time. The division drops the milliseconds, so a
    // time 5900 ms ahead comes out between 4.9 and 5.9 s ahead, which is why the old-text cases
    // ask for 5900 and still count from 00:04 or 00:05.
    static std::string LocalText(std::int64_t utcMs, const char* format) {
        const std::time_t t = static_cast<std::time_t>(utcMs / 1000);
        std::tm local{};
        localtime_r(&t, &local);
        char out[64];
        std::strftime(out, sizeof out, format, &local);
        return out;
    }
    // The base fixture comes first, then the scene, then the ads. A video must be ready before any
    // test body runs, otherwise a button could be unusable for lack of a video and not because of
    // the waiting period.
    void SetUp() override {
        AdsFixture::SetUp();
        EnterScene("_GameScene");
        StartAds();
        ASSERT_TRUE(AdsMister::RewardedReady());
    }
};

TEST_F(RewardedButtonTest, StoredEndDecidesHowTheButtonStarts) {
    struct Case {
        const char* name;
        // The stored text for the time now: nothing, digits, or an older version's date text.
        std::function<std::string(std::int64_t now)> endTime;
        bool usable;
    };
    // Returns a function of the time now, so each offset is applied just before its own button is
    // made and earlier cases use up none of it.
    auto digits = [](std::int64_t ahead) { return [ahead](std::int64_t now) { return std::to_string(now + ahead); }; };
    const Case cases[] = {
        {"no end stored", nullptr, true},
        {"5 s ahead", digits(5000), false},
        {"two hours ahead: a clock change, ignored", digits(2 * 3600 * 1000), true},
        {"already over", digits(-1000), true},
        // Written by an older version in the device's date form, read as local time.
        {"old text, US form", [](std::int64_t now) { return LocalText(now + 5900, "%m/%d/%Y %I:%M:%S %p"); }, false},
        {"old text, dotted form", [](std::int64_t now) { return LocalText(now + 5900, "%d.%m.%Y %H:%M:%S"); }, false},
        {"unreadable text", [](std::int64_t) { return std::string("tomorrow"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A nullptr entry makes an empty std::function, which tests false. The key is then deleted
        // so that no earlier case's end is left behind.
        if (c.endTime)
            engine::PlayerPrefs::SetString("endTime", c.endTime(RewardedAdButton::NowMs()));
        else
            engine::PlayerPrefs::DeleteKey("endTime");
        RewardedAdButton* b = MakeButton();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(Usable(b), c.usable);
        EXPECT_EQ(Counting(b), !c.usable);
        if (!c.usable) {
            // Seconds are rounded down, so 5000 ms shows 00:05 only until the first millisecond
            // passes; either text is right.
            EXPECT_TRUE(Countdown(b) == "00:04" || Countdown(b) == "00:05") << Countdown(b);
            // Longer than the furthest end that counts, 5.9 s.
            h.Step(6.1f);
            EXPECT_TRUE(Usable(b)) << "ready once the countdown reaches zero";
            EXPECT_FALSE(Counting(b));
        }
        // The old button goes before the next case stores its own end.
        engine::GameObject::Destroy(b->gameObject());
        h.StepFrames(1);
    }
}

TEST_F(RewardedButtonTest, CountdownShowsMinutesAndSecondsOnly) {
    RewardedAdButton* b = MakeButton();
    // 3,900,000 ms is 1 h 5 min; the hour is dropped and 05:00 remains. 999 ms rounds down to
    // zero, and a negative remainder is held at zero.
    const std::pair<double, const char*> cases[] = {
        {9000, "00:09"}, {65000, "01:05"}, {3'900'000, "05:00"}, {999, "00:00"}, {-40, "00:00"},
    };
    for (const auto& [ms, text] : cases) EXPECT_EQ(b->GetRemainingTime(ms), text) << ms;
    EXPECT_EQ(b->Timeformat, "00:00");
}

TEST_F(RewardedButtonTest, WatchedVideoStartsTheWaitingPeriodAndStoresItsEnd) {
    // Hours, minutes and seconds: 65 minutes, the 3,900,000 ms expected in the stored end below.
    settings->delayBetweenAds = "01:05:00";
    RewardedAdButton* b = MakeButton();
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->adButton);
    ASSERT_TRUE(b->noConnection);
    ASSERT_TRUE(Usable(b));
    b->adButton->Press();
    EXPECT_TRUE(b->loading);
    EXPECT_TRUE(b->noConnection->activeSelf());
    AdsMister::instance->ShowRewardVideo();
    h.StepFrames(1);
    WatchVideo();
    EXPECT_FALSE(b->loading);
    EXPECT_FALSE(Usable(b));
    EXPECT_TRUE(Counting(b));
    // The period started when the video paid, a close delay before this.
    EXPECT_TRUE(Countdown(b) == "04:58" || Countdown(b) == "04:59") << Countdown(b) << ": hours are not shown";
    // UTC milliseconds as plain digits: no culture or language reads them differently.
    const std::string stored = engine::PlayerPrefs::GetString("endTime");
    EXPECT_EQ(stored.find_first_not_of("0123456789"), std::string::npos) << stored;
    // The end was fixed when the video paid, but NowMs is read after the close delay, so the two
    // differ by that delay; 2000 ms leaves room for it.
    EXPECT_NEAR(static_cast<double>(std::stoll(stored)), static_cast<double>(RewardedAdButton::NowMs() + 3'900'000), 2000.0);
    // The coins and the period were committed when the video paid: dropping
    // everything not committed (a kill) keeps both.
    const std::int32_t coins = gc->Coins();
    EXPECT_EQ(coins, settings->startCoins + AdsMister::kVideoCoins);
    // Pending background writes finish first, so none can bring saves.json back after it is
    // removed.
    engine::FileWriter::Flush();
    engine::PlayerPrefs::Close();
    // With this file gone, the coins read below can only come from what the reopened preferences
    // hold.
    std::filesystem::remove(DataDir() / "saves.json");
    ASSERT_TRUE(engine::PlayerPrefs::Open((DataDir() / "prefs.db").string()).ok());
    EXPECT_EQ(engine::PlayerPrefs::GetString("endTime"), stored);
    EXPECT_EQ(SaveManager(settings.get(), (DataDir() / "saves.json").string()).GetCoins(), coins);
    // A button made later (the next question) picks up the same period.
    RewardedAdButton* next = MakeButton();
    EXPECT_FALSE(Usable(next));
    EXPECT_TRUE(Counting(next));
}

TEST_F(RewardedButtonTest, SkippedVideoClearsLoadingWithoutAWaitingPeriod) {
    RewardedAdButton* b = MakeButton();
    ASSERT_TRUE(b && b->adButton && b->noConnection);
    b->adButton->Press();
    AdsMister::instance->ShowRewardVideo();
    h.StepFrames(1);
    SkipVideo();
    EXPECT_FALSE(b->loading);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("endTime"));
    // Two separate states: the button's own loading flag is already cleared, yet it stays unusable
    // with the loading object shown until another video is ready.
    EXPECT_FALSE(Usable(b)) << "the next video is still loading";
    EXPECT_TRUE(b->noConnection->activeSelf());
    h.Step(0.3f);
    EXPECT_TRUE(Usable(b));
    // Usable again with no countdown, so the short wait came from loading and not from a waiting
    // period.
    EXPECT_FALSE(Counting(b));
}

TEST_F(RewardedButtonTest, MultiplyOfferReadsTheMultiplier) {
    for (int multiplier : {3, 5}) {
        // Set before the prefab is instantiated, so the new label is built from it: 3 gives "3X".
        settings->coinsMultiplayer = multiplier;
        auto prefab = engine::Prefab::Parse(R"({"name": "Multiply", "components": [{"type": "Image"}, {"type": "Button"},
            {"type": "MultiplyCoinsButton", "multiplayer": "@Label"}],
            "children": [{"name": "Label", "components": [{"type": "Text"}]}]})", "templates/multiply.json");
        ASSERT_TRUE(prefab.ok()) << prefab.error();
        engine::GameObject* o = (*prefab)->Instantiate(h.Find("Canvas"));
        h.StepFrames(2);
        // The label has no text in the prefab, so this comes from the component. Searching from o
        // keeps the previous round's label out of the result.
        EXPECT_EQ(h.Text(o->Find("Label")), std::to_string(multiplier) + "X");
        EXPECT_TRUE(o->GetComponent<engine::Button>()->interactable()) << "a video is ready";
        engine::GameObject::Destroy(o);
    }
}

}  // namespace
}  // namespace quiz::testing
