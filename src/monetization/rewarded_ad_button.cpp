/*
 * Runs the waiting period between rewarded videos and shows its state on the button: usable,
 * waiting for a video, or counting down. ShowAd marks the button as loading; the reward event then
 * starts the period, and the end of the video clears the mark. The end time is kept in the
 * preference "endTime", which the video buttons read back when one of them starts a period. Update
 * counts down by frame time and returns to the clock only when the count has run out. The rest
 * reads time spans and stored dates in their several forms.
 */
#include "monetization/rewarded_ad_button.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "core/game_controller.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/storage/player_prefs.h"
#include "monetization/ads_mister.h"

namespace quiz {

namespace {

constexpr std::int64_t kDefaultPeriodMs = 10'000;

// Holds the replacement clock given to SetClock; while it is empty, NowMs uses its own time.
std::function<std::int64_t()>& Clock() {
    static std::function<std::int64_t()> clock;
    return clock;
}

void Show(const engine::Ref<engine::GameObject>& o, bool shown) {
    // Acts only on a change, because the button's state is applied again every frame from Update.
    if (o && o->activeSelf() != shown) o->SetActive(shown);
}

// Local date and time to UTC milliseconds; nullopt for a date that does not exist.
std::optional<std::int64_t> LocalToUtcMs(int year, int month, int day, int hour, int minute, int second) {
    if (year < 1970 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 60)
        return std::nullopt;
    std::tm tm{};
    // The tm structure counts years from 1900 and months from 0, so December 2026 becomes 126 and
    // 11.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // A negative value lets mktime work out whether daylight saving time applied at that local
    // time.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    return static_cast<std::int64_t>(t) * 1000;
}

// The date forms older versions wrote ("short date long time" of the device's
// culture): 12/25/2026 1:05:09 PM, 25.12.2026 13:05:09, 25/12/2026 13:05:09,
// 2026-12-25 13:05:09.
std::optional<std::int64_t> ParseOldDateText(const std::string& text) {
    int a = 0, b = 0, c = 0, h = 0, m = 0, s = 0, used = 0;
    char half[3] = {0, 0, 0};
    const char* t = text.c_str();
    // With AM or PM the month comes first; the slash form without it, tried further down, puts the
    // day first. %n does not add to the count sscanf returns, and comparing it with the length
    // rejects text with anything left over.
    if (std::sscanf(t, "%d/%d/%d %d:%d:%d %2s%n", &a, &b, &c, &h, &m, &s, half, &used) == 7 &&
        static_cast<size_t>(used) == text.size()) {
        const std::string ampm(half);
        if ((ampm != "AM" && ampm != "PM") || h < 1 || h > 12) return std::nullopt;
        // Turns the 12-hour clock into 24 hours: 12 AM gives 0, 12 PM gives 12 and 1 PM gives 13.
        const int hour = h % 12 + (ampm == "PM" ? 12 : 0);
        return LocalToUtcMs(c, a, b, hour, m, s);
    }
    used = 0;
    if (std::sscanf(t, "%d.%d.%d %d:%d:%d%n", &a, &b, &c, &h, &m, &s, &used) == 6 && static_cast<size_t>(used) == text.size())
        return LocalToUtcMs(c, b, a, h, m, s);
    used = 0;
    if (std::sscanf(t, "%d/%d/%d %d:%d:%d%n", &a, &b, &c, &h, &m, &s, &used) == 6 && static_cast<size_t>(used) == text.size())
        return LocalToUtcMs(c, b, a, h, m, s);
    used = 0;
    if (std::sscanf(t, "%d-%d-%d %d:%d:%d%n", &a, &b, &c, &h, &m, &s, &used) == 6 && static_cast<size_t>(used) == text.size())
        return LocalToUtcMs(a, b, c, h, m, s);
    return std::nullopt;
}

bool AllDigits(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

void RewardedAdButton::Describe(engine::Fields& f) {
    f.Field("timeLabel", &RewardedAdButton::timeLabel);
    f.Field("textLabel", &RewardedAdButton::textLabel);
    f.Field("icon", &RewardedAdButton::icon);
    f.Field("noConnection", &RewardedAdButton::noConnection);
    f.Field("timer", &RewardedAdButton::timer);
    f.Field("isFullLabel", &RewardedAdButton::isFullLabel);
}
ENGINE_COMPONENT(RewardedAdButton);

void RewardedAdButton::SetClock(std::function<std::int64_t()> nowMs) { Clock() = std::move(nowMs); }

std::int64_t RewardedAdButton::NowMs() {
    if (Clock()) return Clock()();
    // The wall clock at the first call, moved on by the engine's unscaled clock:
    // real time in the app, the fixed step in headless runs (so scripts replay alike).
    static const std::int64_t base = std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::system_clock::now().time_since_epoch())
                                         .count() -
                                     static_cast<std::int64_t>(engine::Time::unscaledTime() * 1000.0);
    // The base is the wall clock less the engine time at the first call. If that call came at 2.5
    // s with the wall clock at 1,000,000 ms, the base is 997,500 and at 4 s the result is
    // 1,001,500.
    return base + static_cast<std::int64_t>(engine::Time::unscaledTime() * 1000.0);
}

std::optional<std::int64_t> RewardedAdButton::ParseTimeSpan(const std::string& text) {
    int d = 0, h = 0, m = 0, used = 0;
    double s = 0;
    const char* t = text.c_str();
    // Tries days.hours:minutes:seconds first, then the form without days. The failed first attempt
    // has already put the hours of 02:00:00 into d, so d is reset; otherwise two days would be
    // added.
    if (std::sscanf(t, "%d.%d:%d:%lf%n", &d, &h, &m, &s, &used) == 4 && static_cast<size_t>(used) == text.size()) {
    } else if (used = 0, d = 0; std::sscanf(t, "%d:%d:%lf%n", &h, &m, &s, &used) == 3 && static_cast<size_t>(used) == text.size()) {
    } else {
        return std::nullopt;
    }
    if (d < 0 || h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s >= 60) return std::nullopt;
    // 1.02:00:00 is 26 hours, or 93,600,000 ms. Adding 0.5 rounds the seconds to the nearest
    // millisecond.
    return ((static_cast<std::int64_t>(d) * 24 + h) * 60 + m) * 60'000 + static_cast<std::int64_t>(s * 1000.0 + 0.5);
}

std::int64_t RewardedAdButton::ReadEndTime() {
    if (!engine::PlayerPrefs::HasKey("endTime")) return kNoEnd;
    const std::string text = engine::PlayerPrefs::GetString("endTime");
    // Digits alone are the form StartTimer writes; other text is tried as an older date.
    if (AllDigits(text)) {
        // UTC milliseconds; more digits than 64 bits hold is no time at all.
        std::int64_t ms = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ms);
        if (error == std::errc() && end == text.data() + text.size()) return ms;
    } else if (auto old = ParseOldDateText(text)) {
        return *old;
    }
    // Dropped, so that it is reported once: no key is the same "no waiting period".
    engine::Log::Warning("endTime \"" + text + "\" is not a time: no waiting period");
    engine::PlayerPrefs::DeleteKey("endTime");
    return kNoEnd;
}

std::int64_t RewardedAdButton::PeriodMs() const {
    if (auto ms = ParseTimeSpan(timeBtwnADs)) return *ms;
    return kDefaultPeriodMs;
}

void RewardedAdButton::Awake() {
    if (GameController* gc = GameController::Instance(); gc && gc->IsSettingsReady()) timeBtwnADs = gc->DelayBetweenAds();
    if (!ParseTimeSpan(timeBtwnADs)) engine::Log::Warning("delayBetweenAds \"" + timeBtwnADs + "\" is not a time span: 10 seconds");
    adButton = engine::Ref<engine::Button>(GetComponent<engine::Button>());
    engine::OnClick(adButton.get(), this, [](RewardedAdButton& b) { b.ShowAd(); });
    endTime = ReadEndTime();
    Check();

    // The callbacks hold a Ref and check it on each call instead of keeping a bare pointer to the
    // button.
    engine::Ref<RewardedAdButton> self(this);
    videoEnded_ = AdsMister::OnRewardedVideoEnded.Connect([self](bool) {
        RewardedAdButton* b = self.get();
        if (!b || !b->loading) return;  // another button asked for this video
        b->SetLoading(false);
    });
    rewardPaid_ = AdsMister::OnRewardPaid.Connect([self] {
        // The period starts with the payment, so that both reach the disk in one commit.
        RewardedAdButton* b = self.get();
        // Only the button that asked for the video starts the period, so the payment has to be
        // announced before the video's end clears loading.
        if (b && b->loading) b->StartTimer();
    });
    timerStartedConnection_ = timerStarted_.Connect([self] {
        // One waiting period for every video button: the others count down too.
        RewardedAdButton* b = self.get();
        if (!b) return;
        b->endTime = ReadEndTime();
        b->Check();
    });
}

void RewardedAdButton::SampleNow() {
    currentTime = NowMs();
    timerSet = true;
}

void RewardedAdButton::Check() {
    SampleNow();
    // A stored end further ahead than one period (a clock change) is ignored.
    if (endTime != kNoEnd && currentTime < endTime && endTime - currentTime <= PeriodMs())
        isADseen = true;
    else if (!loading)
        EnableButton();
}

void RewardedAdButton::StartTimer() {
    SampleNow();
    endTime = currentTime + PeriodMs();
    // Written before the event is raised, because the listeners, this button included, read the
    // end time back from the preference.
    engine::PlayerPrefs::SetString("endTime", std::to_string(endTime));
    isADseen = true;
    timerStarted_.Raise();
}

void RewardedAdButton::Update() {
    // timerSet means there is a fresh clock sample to compare. Time left starts a countdown from
    // that difference; none left ends the period, and the next frame enables the button if no
    // video is loading.
    if (isADseen && timerSet) {
        if (currentTime < endTime) {
            _remainingTime = endTime - currentTime;
            tcounter = static_cast<double>(_remainingTime);
            countIsReady = true;
        } else {
            isADseen = false;
        }
    } else if (!loading && !countIsReady) {
        EnableButton();
    }
    if (countIsReady) CountdownStep();
}

void RewardedAdButton::CountdownStep() {
    // Clearing the flag keeps Update from restarting the count from the old sample on the next
    // frame.
    timerSet = false;
    tcounter -= static_cast<double>(engine::Time::deltaTime()) * 1000.0;
    DisableButton(GetRemainingTime(tcounter));
    if (tcounter <= 0) {
        countIsReady = false;
        // If the clock still shows 200 ms to go, that comparison starts another countdown of 200
        // ms.
        SampleNow();  // the next frame compares the dates again and ends the period
    }
}

void RewardedAdButton::EnableButton() {
    // Usable exactly while a video is ready; until then the loading indicator shows.
    if (!AdsMister::RewardedReady()) {
        ShowUnavailable();
        return;
    }
    if (adButton) adButton->SetInteractable(true);
    Show(timer, false);
    Show(noConnection, loading);
    Show(icon, !loading);
}

void RewardedAdButton::ShowUnavailable() {
    if (adButton) adButton->SetInteractable(false);
    Show(timer, false);
    Show(noConnection, true);
    Show(icon, false);
}

void RewardedAdButton::DisableButton(const std::string& text) {
    if (adButton) adButton->SetInteractable(false);
    Show(timer, true);
    Show(noConnection, false);
    if (timeLabel) timeLabel->SetText(text);
    Show(icon, false);
}

void RewardedAdButton::SetLoading(bool value) {
    Show(noConnection, value);
    Show(icon, !value);
    loading = value;
}

// Starts no video itself; the flag it sets lets the reward and end callbacks recognise their
// button.
void RewardedAdButton::ShowAd() { SetLoading(true); }

std::string RewardedAdButton::GetRemainingTime(double x) {
    // Minutes and seconds of the span; hours are not shown (1:05:00 reads 05:00).
    const std::int64_t totalSeconds = x > 0 ? static_cast<std::int64_t>(x) / 1000 : 0;
    char out[16];
    std::snprintf(out, sizeof out, "%02d:%02d", static_cast<int>(totalSeconds / 60 % 60), static_cast<int>(totalSeconds % 60));
    Timeformat = out;
    return Timeformat;
}

}  // namespace quiz
