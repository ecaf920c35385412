/*
 * Turns a daily record into a two-line summary and a bar chart made of UI boxes. Nothing is
 * remembered between calls: the chart is a snapshot, and callers must draw it again after the
 * record changes.
 */
#include "menus/daily_stats_view.h"

#include <algorithm>
#include <cstdio>

#include "popups/popup_text.h"
#include "presentation/ui_boxes.h"

namespace quiz::DailyStatsView {

namespace {

using popup_text::Fill;
using popup_text::Term;
using namespace UiBoxes;

// "7.5" or "7,5", as the game's language writes decimals.
std::string OneDecimal(double v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    std::string text = buf;
    // If the C locale already writes a comma, no dot is found and the text stays as it is.
    if (auto dot = text.find('.'); dot != std::string::npos) text.replace(dot, 1, Term("ui_daily_decimal_separator"));
    return text;
}

}  // namespace

std::string Summary(const DailyRecord& record, int today) {
    std::string text = Fill(Term("ui_daily_stat_streak"), "count", std::to_string(record.StreakOn(today)));
    text += "   " + Fill(Term("ui_daily_stat_best"), "count", std::to_string(record.bestStreak));
    text += "\n" + Fill(Term("ui_daily_stat_played"), "count", std::to_string(record.daysPlayed));
    text += "   " + Fill(Term("ui_daily_stat_average"), "value", OneDecimal(record.AverageScore()));
    return text;
}

void Distribution(engine::GameObject* area, const DailyRecord& record, int highlight, float width) {
    if (!area) return;
    for (auto* child : std::vector<engine::GameObject*>(area->children())) engine::GameObject::Destroy(child);
    const auto& days = record.distribution;
    // At least 1, so a history without any days does not divide by zero below.
    const int most = std::max(1, *std::max_element(days.begin(), days.end()));
    const float column = width / static_cast<float>(days.size());
    // Score label and count take 40 each, which leaves 90 of the 170 for the tallest bar.
    constexpr float kLabel = 40, kCount = 40, kMaxBar = kDistributionHeight - 80;
    for (std::size_t s = 0; s < days.size(); ++s) {
        const bool mine = static_cast<int>(s) == highlight;
        const engine::Color color = mine ? kAccent : kMuted;
        // Columns are placed by their centres, measured from the middle of the area. With width
        // 860 and 11 scores a column is about 78 wide: score 0 sits near -391 and score 5 at 0.
        auto* col = Box(area, "Score" + std::to_string(s), {0.5f, 0}, {0.5f, 0}, {0.5f, 0},
                        {(static_cast<float>(s) + 0.5f) * column - width / 2, 0}, {column, kDistributionHeight});
        // Heights are relative to the fullest score. If that has 30 days, a single day would give
        // 3 and is raised to 8, so it still stands above the stub of 4 drawn for a score with no
        // days.
        const float h =
            days[s] ? std::max(8.f, kMaxBar * static_cast<float>(days[s]) / static_cast<float>(most)) : 4.f;
        Paint(Box(col, "Bar", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, kLabel}, {column * 0.62f, h}),
              mine ? kAccent : kMuted);
        // The count rides on top of its bar; over the tallest one it ends at 40 + 90 + 40 = 170,
        // exactly the chart's height.
        Label(Box(col, "Count", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, kLabel + h}, {column, kCount}),
              std::to_string(days[s]), 30, color, engine::TextAnchor::MiddleCenter, mine);
        Label(Box(col, "Label", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0}, {column, kLabel}), std::to_string(s), 30,
              kInk, engine::TextAnchor::MiddleCenter, mine);
    }
}

}  // namespace quiz::DailyStatsView
