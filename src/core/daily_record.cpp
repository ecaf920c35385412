/*
 * Keeps one daily attempt and the totals of finished days as JSON in a preference. Begin opens the
 * attempt, Take adds answers, and the tenth one moves the result into the streak and totals. For
 * each daily answer the installed listener loads the record, applies Take and stages it; writing
 * to disk is left to whoever saves the preferences.
 */
#include "core/daily_record.h"

#include <algorithm>

#include "core/daily_schedule.h"
#include "engine/core/log.h"
#include "engine/json/record.h"
#include "engine/storage/player_prefs.h"

namespace quiz {

namespace {

std::optional<int>& FinishedDay() {
    static std::optional<int> day;
    return day;
}

}  // namespace

void DailyRecord::OnAfterDeserialize() {
    // Take indexes distribution by score 0..10, so eleven entries must exist whatever the text
    // held; modes is padded to pair with rights.
    distribution.resize(kQuestions + 1, 0);
    if (modes.size() < rights.size()) modes.resize(rights.size(), 0);
}

DailyRecord::State DailyRecord::StateOn(int today) const {
    if (today < lastPlayedDay) return State::ClockBack;
    if (attemptDay != today) return State::New;
    return Finished() ? State::Done : State::InProgress;
}

int DailyRecord::Score() const {
    int score = 0;
    for (int r : rights) score += r ? 1 : 0;
    return score;
}

int DailyRecord::StreakOn(int today) const {
    // With day 10 finished last, the streak still counts on day 11 and is 0 on day 12.
    if (lastFinishedDay <= 0 || today - lastFinishedDay > 1) return 0;
    return currentStreak;
}

bool DailyRecord::Begin(int today) {
    if (today < 1 || StateOn(today) != State::New) return false;
    lastPlayedDay = today;
    attemptDay = today;
    rights.clear();
    modes.clear();
    return true;
}

bool DailyRecord::Take(const SettledAnswer& answer) {
    // DayOfRunKey gives 0 for other runs, which would equal an unset attemptDay; the first test
    // rules that out.
    if (attemptDay <= 0 || DailySchedule::DayOfRunKey(answer.runKey) != attemptDay || Finished()) return false;
    rights.push_back(answer.right ? 1 : 0);
    modes.push_back(static_cast<int>(answer.mode));
    // Finished was false before the push, so the totals grow once per attempt.
    if (Finished()) {
        currentStreak = lastFinishedDay == attemptDay - 1 ? currentStreak + 1 : 1;
        if (currentStreak > bestStreak) bestStreak = currentStreak;
        lastFinishedDay = attemptDay;
        ++daysPlayed;
        scoreSum += Score();
        ++distribution[static_cast<std::size_t>(Score())];
    }
    return true;
}

std::string DailyRecord::ToJson() const { return engine::json::ToJson(*this); }

engine::Result<DailyRecord> DailyRecord::FromJson(const std::string& text) {
    return engine::json::FromJson<DailyRecord>(text);
}

DailyRecord DailyRecord::Imported(const DailyRecord& here, DailyRecord file) {
    // The later attempt wins with its answers, while statistics come from the file; on equal days
    // the file's attempt stays.
    if (here.attemptDay > file.attemptDay) {
        file.attemptDay = here.attemptDay;
        file.rights = here.rights;
        file.modes = here.modes;
    }
    file.lastPlayedDay = std::max({file.lastPlayedDay, here.lastPlayedDay, file.attemptDay});
    return file;
}

DailyRecord DailyRecord::Load() {
    const std::string text = engine::PlayerPrefs::GetString(kPrefKey);
    if (text.empty()) return DailyRecord{};
    auto parsed = FromJson(text);
    if (!parsed) {
        engine::Log::Error(std::string("Daily record unreadable (") + kPrefKey + "): " + parsed.error());
        return DailyRecord{};
    }
    return *parsed;
}

void DailyRecord::Stage() const { engine::PlayerPrefs::SetString(kPrefKey, ToJson()); }

void DailyRecord::InstallListeners() {
    static engine::Event<const SettledAnswer&>::Id answers = 0;
    static engine::Event<const PlannedRunResult&>::Id finished = 0;
    // A second call replaces the old listeners, so an answer is not counted twice.
    if (answers) SettledAnswer::Raised.Remove(answers);
    if (finished) PlannedRunFinished.Remove(finished);
    answers = SettledAnswer::Raised.Add([](const SettledAnswer& answer) {
        if (!DailySchedule::DayOfRunKey(answer.runKey)) return;
        DailyRecord record = Load();
        if (record.Take(answer)) record.Stage();
    });
    finished = PlannedRunFinished.Add([](const PlannedRunResult& result) {
        if (int day = DailySchedule::DayOfRunKey(result.key)) FinishedDay() = day;
    });
}

std::optional<int> DailyRecord::TakeFinishedDay() { return std::exchange(FinishedDay(), std::nullopt); }

}  // namespace quiz
