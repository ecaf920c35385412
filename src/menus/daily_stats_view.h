#pragma once
// The daily challenge's statistics as the result popup and the statistics
// screen both show them: one summary text and a chart of the days per score.
#include <string>

#include "core/daily_record.h"
#include "engine/core/game_object.h"

namespace quiz::DailyStatsView {

// "Streak: 2   Best: 4\nPlayed: 9   Average: 7.0" in the game's language.
std::string Summary(const DailyRecord& record, int today);
// One column per score 0..10 into `area` (anchored at its bottom centre,
// `width` wide): the number of days over a bar as tall as it, the score under
// it; the column of `highlight` (or none for -1) stands out in colour and weight.
void Distribution(engine::GameObject* area, const DailyRecord& record, int highlight, float width);
// The height Distribution draws in.
inline constexpr float kDistributionHeight = 170;

}  // namespace quiz::DailyStatsView
