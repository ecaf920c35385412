/*
 * Drives the home screen's daily card from the saved daily record, which is loaded afresh at each
 * refresh and each press, so no copy of it can go stale here. Update rewrites the card whenever
 * the clock's second changes. Play turns the record's state for today into a refusal, the result
 * popup or a run, while Practice starts a run without touching the record. A routine begun in
 * Start waits for a quiet screen and then shows the result of a finished run.
 */
#include "menus/daily_card.h"

#include "core/daily_calendar.h"
#include "core/daily_record.h"
#include "core/daily_schedule.h"
#include "core/game_controller.h"
#include "core/sounds_controller.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/storage/player_prefs.h"
#include "loading/game_startup.h"
#include "menus/daily_result_popup.h"
#include "popups/generic_popup_controller.h"
#include "popups/popup_text.h"

namespace quiz {

namespace {

// Refresh runs about once a second, while most of these texts change rarely; comparing first
// avoids setting a text to what it already says. An unset reference is skipped.
void SetIfChanged(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text && text->text() != value) text->SetText(value);
}

std::string Number(int n) { return std::to_string(n); }

}  // namespace

void DailyCard::Describe(engine::Fields& f) {
    f.Field("title", &DailyCard::title);
    f.Field("status", &DailyCard::status);
    f.Field("countdown", &DailyCard::countdown);
    f.Field("play", &DailyCard::play);
    f.Field("playLabel", &DailyCard::playLabel);
    f.Field("practice", &DailyCard::practice);
}
ENGINE_COMPONENT(DailyCard);

void DailyCard::Awake() {
    engine::OnClick(play.get(), this, [](DailyCard& c) { c.Play(); });
    engine::OnClick(practice.get(), this, [](DailyCard& c) { c.Practice(); });
}

void DailyCard::Start() {
    // Fills the card at once; the routine started next may wait over many frames.
    Refresh(DailyCalendar::Now());
    StartRoutine(ShowFinishedResult());
}

void DailyCard::Update() {
    const std::int64_t now = DailyCalendar::Now();
    // Tests for a different second, not a later one, so a clock set back refreshes the card too.
    // The initial -1 matches no present-day time.
    if (now != shownSecond_) Refresh(now);
}

void DailyCard::Refresh(std::int64_t now) {
    shownSecond_ = now;
    using popup_text::Fill;
    using popup_text::Term;
    const int today = DailyCalendar::DayNumber(now);
    const DailyRecord record = DailyRecord::Load();
    SetIfChanged(title, Fill(Term("ui_daily_title"), "number", Number(today)));
    SetIfChanged(countdown,
                 Fill(Term("ui_daily_next"), "time", DailyCalendar::Countdown(DailyCalendar::SecondsToNextDay(now))));
    std::string state;
    // New and ClockBack keep this label; the other two states replace it.
    std::string action = Term("ui_daily_play");
    // Day numbers start at 1, so a clock set before the first challenge leaves the button
    // disabled.
    bool playable = today >= 1;
    switch (record.StateOn(today)) {
        case DailyRecord::State::New: state = Term("ui_daily_new"); break;
        case DailyRecord::State::InProgress:
            // The inner Fill replaces "done" and the outer one "total" in its result. The size of
            // rights counts the questions answered, right or wrong, so it measures progress and
            // not score.
            state = Fill(Fill(Term("ui_daily_in_progress"), "done", Number(static_cast<int>(record.rights.size()))),
                         "total", Number(DailyRecord::kQuestions));
            action = Term("ui_daily_continue");
            break;
        case DailyRecord::State::Done:
            state = Fill(Fill(Term("ui_daily_done"), "score", Number(record.Score())), "total",
                         Number(DailyRecord::kQuestions));
            action = Term("ui_daily_result");
            break;
        case DailyRecord::State::ClockBack:
            state = Fill(Term("ui_daily_clock_back"), "number", Number(record.lastPlayedDay));
            playable = false;
            break;
    }
    SetIfChanged(status, state);
    SetIfChanged(playLabel, action);
    if (play && play->interactable() != playable) play->SetInteractable(playable);
    // Without a game scene to play runs in (tools, some tests) only a result can be shown.
    const bool canRun = static_cast<bool>(PlannedRunHandler());
    // Showing a finished result needs only the popup, so Play stays visible for it without a run
    // handler. Practice has no such case and follows canRun alone.
    const bool showPlay = canRun || record.StateOn(today) == DailyRecord::State::Done;
    if (play && play->gameObject()->activeSelf() != showPlay) play->gameObject()->SetActive(showPlay);
    if (practice && practice->gameObject()->activeSelf() != canRun) practice->gameObject()->SetActive(canRun);
}

void DailyCard::Play() {
    // Day and record are read again here, since midnight may have passed since the card was last
    // drawn.
    const int today = DailyCalendar::Today();
    DailyRecord record = DailyRecord::Load();
    PlaySound("blup");
    switch (record.StateOn(today)) {
        case DailyRecord::State::ClockBack: return;
        case DailyRecord::State::Done: DailyResultPopup::Show(today); return;
        case DailyRecord::State::New:
            // The handler is tested before Begin, so where no run can open, no attempt is begun.
            if (!PlannedRunHandler() || !record.Begin(today)) return;
            // The attempt is taken before its first question: a kill, a quit or a
            // clock turned back from here on cannot grant a second one.
            record.Stage();
            // A failed save is only logged and the run still opens.
            if (engine::Status st = engine::PlayerPrefs::Save(); !st)
                engine::Log::Error("Daily record not saved: " + st.error());
            break;
        // The attempt was already begun, so the record is left as it is and the same day's plan
        // opens again.
        case DailyRecord::State::InProgress: break;
    }
    engine::Log::Info("Daily challenge #" + Number(today) + " opened");
    OpenPlannedRun(DailySchedule::Shipped().Day(today));
}

void DailyCard::Practice() {
    PlaySound("blup");
    OpenPlannedRun(DailySchedule::Shipped().Practice(DailyCalendar::Today(), engine::Random::Engine()()));
}

engine::Routine DailyCard::ShowFinishedResult() {
    // After the start-up's own popups (privacy, language), never over one.
    co_await engine::WaitUntil([] {
        // Both controllers are looked up again at each check, because either may not exist yet
        // when the wait starts.
        auto* c = GameController::Instance();
        auto* popups = GameStartup::popup();
        return c && c->LoadingScreenClosed() && popups && !popups->IsShowing();
    });
    // The finished day is asked for only after the wait, because Show does nothing while another
    // popup is up.
    if (auto day = DailyRecord::TakeFinishedDay()) DailyResultPopup::Show(*day);
}

}  // namespace quiz
