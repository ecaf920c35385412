#pragma once
// A button that offers a rewarded video for coins (the loss screen's "Watch a
// video", the hints window's "Free coins"). It keeps a waiting period between
// two videos (the setting delayBetweenAds) and shows it as mm:ss on the button;
// the end of the period is kept in the preference "endTime" (UTC milliseconds
// since 1970 as decimal text), so it holds across restarts. The button is usable
// exactly while a video is ready and no period runs; otherwise it shows the
// loading indicator or the countdown. Pressing it shows the loading indicator;
// the owner of the screen asks AdsMister for the video. A video watched to the
// end starts the waiting period; any end of the video clears the indicator.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace quiz {

class RewardedAdButton : public engine::Component {
public:
    static constexpr std::int64_t kNoEnd = INT64_MIN;  // no waiting period stored

    engine::Ref<engine::Text> timeLabel;
    engine::Ref<engine::Text> textLabel;
    engine::Ref<engine::GameObject> icon;
    engine::Ref<engine::GameObject> noConnection;
    engine::Ref<engine::GameObject> timer;
    bool isFullLabel = false;
    engine::Ref<engine::Button> adButton;
    std::string timeBtwnADs = "00:00:10";
    bool isADseen = false;
    double tcounter = 0;            // milliseconds left of the running countdown
    std::int64_t currentTime = 0;   // UTC milliseconds, as last sampled
    std::int64_t _remainingTime = 0;
    std::int64_t endTime = kNoEnd;
    std::string Timeformat;
    bool timerSet = false;
    bool countIsReady = false;
    bool loading = false;

    void Awake() override;
    void Update() override;

    void StartTimer();
    void SetLoading(bool value);
    void ShowAd();
    std::string GetRemainingTime(double x);

    // "hh:mm:ss" (also "d.hh:mm:ss" and fractions of a second) in milliseconds.
    static std::optional<std::int64_t> ParseTimeSpan(const std::string& text);
    // The stored end: decimal UTC milliseconds, or the text an older version wrote
    // in the device's date form (read as local time). Absent or unreadable: kNoEnd.
    static std::int64_t ReadEndTime();
    // The clock; tests replace it (an empty function restores the system clock).
    static void SetClock(std::function<std::int64_t()> nowMs);
    static std::int64_t NowMs();

    static void Describe(engine::Fields& f);

private:
    void Check();
    void SampleNow();
    void CountdownStep();
    void EnableButton();
    void DisableButton(const std::string& text);
    void ShowUnavailable();
    std::int64_t PeriodMs() const;

    static inline engine::Event<> timerStarted_;
    engine::Event<bool>::Connection videoEnded_;
    engine::Event<>::Connection rewardPaid_;
    engine::Event<>::Connection timerStartedConnection_;
};

}  // namespace quiz
