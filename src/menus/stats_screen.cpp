/*
 * Builds the statistics page as a column of cards: a heading, accuracy by region and mode, answers
 * per day, a mastery map, confused pairs and the daily quiz. Enabling the screen only sets a flag;
 * Update waits for the content and then calls Build, which throws away the old page and makes a
 * new one from the saved records. Each card method takes its top edge as y, measured downwards,
 * and returns its bottom edge, from which the next card is placed. The last y becomes the height
 * of the content, so a card's returned value must match what it draws.
 */
#include "menus/stats_screen.h"

#include <algorithm>
#include <cmath>

#include "content/country_content.h"
#include "content/flag_sprites.h"
#include "content/levels_base.h"
#include "core/category_names.h"
#include "core/daily_calendar.h"
#include "core/daily_record.h"
#include "core/game_controller.h"
#include "core/learning_stats.h"
#include "core/title_case.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/gfx/sprite.h"
#include "engine/services/translation.h"
#include "menus/category_selection.h"
#include "menus/daily_stats_view.h"
#include "menus/language_controller.h"
#include "presentation/map_view.h"
#include "presentation/ui_boxes.h"

namespace quiz {

namespace {

using engine::GameObject;
using engine::TextAnchor;
using namespace UiBoxes;

constexpr float kWidth = 960;   // cards, centred in the 1080-unit canvas
constexpr float kPad = 40;      // inside a card
constexpr float kGap = 40;      // between cards
constexpr float kTitleH = 100;  // a card's title line

// Mastery colours: accents, kept as they are by the dark theme, and told apart
// by the legend's words as well as by hue.
constexpr engine::Color kLearning{0.961f, 0.596f, 0.192f, 1};  // amber
constexpr engine::Color kKnown{0.165f, 0.620f, 0.376f, 1};     // green

std::string T(const std::string& id) { return engine::Translation::Get(id); }

// A row that holds a line of text, at the player's text size: the row grows
// with it, so a long name gets the larger letters rather than shrinking back.
float RowHeight(float height) { return std::round(height * engine::Text::TextScale()); }

// A white card at `y` (from the top of the content) with a title; returns it.
GameObject* Card(GameObject* content, const std::string& name, float y, float height, const std::string& title) {
    // Heights count downwards here but positions count upwards, hence the minus sign. Where the
    // anchors stretch across the parent, as for the title, the size is a difference from the
    // parent's: -2 * kPad gives 960 - 80 = 880 units.
    GameObject* card = Box(content, name, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -y}, {kWidth, height});
    Paint(card, kCard, "_ui/round_rect", true);
    Label(Box(card, "Title", {0, 1}, {1, 1}, {0.5f, 1}, {0, -24}, {-2 * kPad, kTitleH - 30}), title, 44, kInk,
          TextAnchor::MiddleLeft, true);
    return card;
}

// Without loaded content the set is empty. That is not the same as the null pointer AccuracyCard
// passes for all places.
std::set<std::string> RegionPlaces(const std::string& region) {
    std::set<std::string> out;
    if (auto* content = Levelsbase::instance())
        for (auto& place : content->RegionList(region, RegionListKind::Countries)) out.insert(std::move(place));
    return out;
}

std::string Percent(const LearningStats::Accuracy& a) {
    // A dash keeps a mode never played apart from one with 0% right, and avoids dividing by zero.
    // Otherwise the share is rounded to the nearest whole number: 2 right of 3 gives 67%.
    if (a.answers == 0) return "–";
    return std::to_string(static_cast<int>(std::lround(100.0 * a.rights / a.answers))) + "%";
}

}  // namespace

void StatsScreen::Describe(engine::Fields& f) { f.Field("content", &StatsScreen::content); }
ENGINE_COMPONENT(StatsScreen);

// Marks the page for a rebuild each time the screen is shown, so answers given since the last
// visit are counted.
void StatsScreen::OnEnable() { pending_ = true; }

void StatsScreen::Update() {
    if (!pending_) return;
    auto* gc = GameController::Instance();
    // The flag stays set while the content is loading, so the check repeats on each update until
    // the page can be built.
    if (!gc || !gc->IsDataReady()) return;
    pending_ = false;
    Build();
}

void StatsScreen::Build() {
    if (!content) return;
    // Loops over a copy of the child list, because destroying a child may change the list being
    // walked.
    for (GameObject* child : std::vector<GameObject*>(content->children())) GameObject::Destroy(child);
    // Must come before the cards, which fetch their translated texts while they are being built.
    LanguageController::SyncTranslationLanguage();
    float y = 30;
    y = Header(y);
    y = AccuracyCard(y) + kGap;
    y = DaysCard(y) + kGap;
    y = MasteryCard(y) + kGap;
    y = ConfusionsCard(y) + kGap;
    y = DailyCard(y) + kGap;
    // Includes the gap after the last card, which leaves a margin at the bottom of the page.
    if (auto* rt = content->rectTransform()) rt->SetSizeDelta({0, y});
}

float StatsScreen::Header(float y) {
    const auto days = MemoryRecords::LoadDays();
    const int today = MemoryRecords::DayNumber(MemoryRecords::Clock()());
    Label(Box(content.get(), "Heading", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -y}, {kWidth, 100}),
          T("ui_stats_title"), 64, kInk, TextAnchor::MiddleCenter, true);
    y += 110;
    GameObject* line = Box(content.get(), "Summary", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -y}, {kWidth, 70});
    Label(Box(line, "Streak", {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}),
          Term("ui_stats_streak", std::to_string(MemoryRecords::Streak(days, today))), 40, kAccent,
          TextAnchor::MiddleLeft, true);
    Label(Box(line, "Answers", {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}),
          Term("ui_stats_answers", std::to_string(LearningStats::TotalAnswers(days))), 40, kMuted,
          TextAnchor::MiddleRight, false);
    return y + 70 + kGap;
}

float StatsScreen::AccuracyCard(float y) {
    const float rowH = RowHeight(76);
    constexpr float kNameW = 370;
    const int regions = static_cast<int>(std::size(kRegionKeys));
    // The 90 units under the title hold the mode icons, and one row per region follows. Rows grow
    // with the player's text size, so the height is computed from rowH and not fixed.
    const float height = kTitleH + 90 + regions * rowH + kPad;
    GameObject* card = Card(content.get(), "Accuracy", y, height, T("ui_stats_accuracy"));
    // The modes share what the name column leaves: 960 - 80 - 370 = 510 units, split evenly.
    const float cellW = (kWidth - 2 * kPad - kNameW) / static_cast<float>(std::size(kQuizModes));
    // Loaded once for the whole table. Indexing the map with a mode that has no records adds an
    // empty entry, so such a column needs no special case.
    std::map<QuizMode, MemoryRecords::Places> records = ReviewPlanner::LoadAll();

    // Header: the mode icons the category list shows.
    for (std::size_t m = 0; m < std::size(kQuizModes); ++m) {
        const std::string mode = QuizModeName(kQuizModes[m]);
        // The card's own padding is added here because the icon hangs on the card. The cells below
        // leave it out, as their row is already inset by kPad; both end up on the same centre
        // line.
        GameObject* icon = Box(card, "Mode_" + mode, {0, 1}, {0, 1}, {0.5f, 1},
                               {kPad + kNameW + cellW * (static_cast<float>(m) + 0.5f), -kTitleH}, {72, 72});
        Paint(icon, engine::Color::White(), CategorySelection::ModeIcon("x_" + mode).c_str())->SetPreserveAspect(true);
    }
    for (int r = 0; r < regions; ++r) {
        const std::string region = kRegionKeys[r];
        const float top = kTitleH + 90 + r * rowH;
        GameObject* row = Box(card, "Region_" + region, {0, 1}, {1, 1}, {0.5f, 1}, {0, -top}, {-2 * kPad, rowH});
        // Every other row gets a background, so the eye can follow a line across the columns.
        if (r % 2 == 0) Paint(row, kTrack, "_ui/round_rect", true);
        Label(Box(row, "Name", {0, 0}, {0, 1}, {0, 0.5f}, {16, 0}, {kNameW - 24, 0}), T(RegionTermKey(region)), 34,
              kInk, TextAnchor::MiddleLeft, false);
        // For all regions the set stays empty and unused, since a null filter is passed below. The
        // set is made once per row and serves each mode.
        const std::set<std::string> places = region == "all" ? std::set<std::string>{} : RegionPlaces(region);
        for (std::size_t m = 0; m < std::size(kQuizModes); ++m) {
            const auto a = LearningStats::AccuracyOf(records[kQuizModes[m]], region == "all" ? nullptr : &places);
            Label(Box(row, std::string("Cell_") + QuizModeName(kQuizModes[m]), {0, 0}, {0, 1}, {0.5f, 0.5f},
                      {kNameW + cellW * (static_cast<float>(m) + 0.5f), 0}, {cellW, 0}),
                  Percent(a), 36, a.answers ? kInk : kMuted, TextAnchor::MiddleCenter, a.answers > 0);
        }
    }
    return y + height;
}

float StatsScreen::DaysCard(float y) {
    constexpr float kChartH = 280;
    const float height = kTitleH + kChartH + 60 + kPad;
    GameObject* card = Card(content.get(), "PerDay", y, height, T("ui_stats_per_day"));
    const int today = MemoryRecords::DayNumber(MemoryRecords::Clock()());
    const std::vector<int> perDay = LearningStats::AnswersPerDay(MemoryRecords::LoadDays(), today, kDays);
    // At least 1, so days without any answers do not lead to a division by zero. The busiest day
    // fills the chart's height, and its count is printed above the chart.
    const int most = std::max(1, *std::max_element(perDay.begin(), perDay.end()));
    GameObject* chart = Box(card, "Chart", {0, 1}, {1, 1}, {0.5f, 1}, {0, -kTitleH - 50}, {-2 * kPad, kChartH});
    Paint(Box(chart, "Axis", {0, 0}, {1, 0}, {0.5f, 0.5f}, {0, 0}, {0, 4}), kTrack);
    Label(Box(card, "Most", {0, 1}, {1, 1}, {0.5f, 1}, {0, -kTitleH}, {-2 * kPad, 44}), std::to_string(most), 32,
          kMuted, TextAnchor::MiddleLeft, false);
    // Each day gets an equal share of the 880 units and its bar fills 70% of that, which leaves
    // the space between bars.
    const float slot = (kWidth - 2 * kPad) / kDays;
    for (int d = 0; d < kDays; ++d) {
        // A day with answers is at least 6 units high so that it stays visible. With a maximum of
        // 100, one answer would give 2.8 and is raised to 6, while 50 answers give 140; a day
        // without answers stays at 0.
        const float h = std::max(perDay[d] > 0 ? 6.f : 0.f, kChartH * static_cast<float>(perDay[d]) / most);
        // The axis is 4 units thick and centred on the chart's bottom edge, so bars starting at 2
        // stand on top of it.
        GameObject* bar = Box(chart, "Day" + std::to_string(d), {0, 0}, {0, 0}, {0.5f, 0},
                              {slot * (static_cast<float>(d) + 0.5f), 2}, {slot * 0.7f, h});
        Paint(bar, d == kDays - 1 ? kKnown : kAccent);
    }
    return y + height;
}

float StatsScreen::MasteryCard(float y) {
    constexpr float kMapH = 520;
    // The 100 units under the map are for the legend, which starts 24 below the map and is 60
    // high.
    const float height = kTitleH + kMapH + 100 + kPad;
    GameObject* card = Card(content.get(), "Mastery", y, height, T("ui_stats_mastery"));
    GameObject* holder = Box(card, "Map", {0, 1}, {1, 1}, {0.5f, 1}, {0, -kTitleH}, {-2 * kPad, kMapH});
    auto* map = holder->AddComponent<MapView>();
    map->SetInteractive(false);
    map->SetRaycastTarget(false);  // the list scrolls over it
    std::map<std::string, engine::Color> colors;
    // Places missing from the result get no entry and so keep the map's own colour. Any mastery
    // other than Known is painted as learning.
    for (const auto& [place, m] : LearningStats::MasteryByPlace(ReviewPlanner::LoadAll(), MemoryRecords::Clock()()))
        colors[place] = m == Mastery::Known ? kKnown : kLearning;
    map->SetPlaceColors(std::move(colors));

    struct Key {
        const char* name;
        const char* term;
        engine::Color color;
    };
    const Key keys[] = {{"New", "ui_mastery_new", {0.976f, 0.957f, 0.898f, 1}},
                        {"Learning", "ui_mastery_learning", kLearning},
                        {"Known", "ui_mastery_known", kKnown}};
    // The first label is the longest in every language.
    const float widths[] = {0.42f, 0.29f, 0.29f};
    float x = kPad;
    for (int k = 0; k < 3; ++k) {
        const float w = (kWidth - 2 * kPad) * widths[k];
        GameObject* item = Box(card, std::string("Legend_") + keys[k].name, {0, 1}, {0, 1}, {0, 1},
                               {x, -kTitleH - kMapH - 24}, {w, 60});
        x += w;
        GameObject* swatch = Box(item, "Swatch", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {44, 44});
        Paint(swatch, keys[k].color, "_ui/circle");
        // The text starts 56 units in, which is the 44 of the swatch and a space of 12.
        Label(Box(item, "Text", {0, 0}, {1, 1}, {0, 0.5f}, {56, 0}, {-60, 0}), T(keys[k].term), 34, kInk,
              TextAnchor::MiddleLeft, false);
    }
    return y + height;
}

// Adds up the recorded mix-ups by pair, sorts them by count and draws the most frequent ones, up
// to kConfusionsShown.
float StatsScreen::ConfusionsCard(float y) {
    const float rowH = RowHeight(100);
    auto confusions = MemoryRecords::LoadConfusions();
    // One line per pair of places, whichever way round and in whichever mode.
    std::map<std::pair<std::string, std::string>, int> pairs;
    // Putting the two names in order gives both directions the same key. If France was taken for
    // Italy 3 times and Italy for France twice, one entry with 5 remains.
    for (const auto& c : confusions) pairs[std::minmax(c.asked, c.picked)] += c.count;
    std::vector<std::pair<std::pair<std::string, std::string>, int>> sorted(pairs.begin(), pairs.end());
    // The list comes out of the map ordered by name, and the stable sort keeps that order among
    // equal counts, so ties do not swap places between visits.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    if (sorted.size() > kConfusionsShown) sorted.resize(kConfusionsShown);

    // An empty list still takes one row, which holds the line saying there are no confusions.
    const float rows = sorted.empty() ? 1 : static_cast<float>(sorted.size());
    const float height = kTitleH + rows * rowH + kPad;
    GameObject* card = Card(content.get(), "Confusions", y, height, T("ui_stats_confusions"));
    if (sorted.empty()) {
        Label(Box(card, "None", {0, 1}, {1, 1}, {0.5f, 1}, {0, -kTitleH}, {-2 * kPad, rowH}),
              T("ui_stats_no_confusions"), 38, kMuted, TextAnchor::MiddleLeft, false);
        return y + height;
    }
    // Width of one flag with its name: (960 - 80 - 140) / 2 = 370. The first side runs from 0 to
    // 370, the arrow is centred at 400 and the second side starts at 440.
    const float half = (kWidth - 2 * kPad - 140) / 2;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const auto& [places, count] = sorted[i];
        GameObject* row = Box(card, "Pair" + std::to_string(i), {0, 1}, {1, 1}, {0.5f, 1},
                              {0, -kTitleH - rowH * static_cast<float>(i)}, {-2 * kPad, rowH});
        auto side = [&](const std::string& place, float x, const char* name) {
            // A thin frame, so white and pale flags keep their edge on the card.
            auto sprite = LoadFlag(place, 64);
            // A missing flag or one without a height falls back to 3:2, which also prevents a
            // division by zero.
            const float aspect = sprite && sprite->rect().height > 0 ? sprite->rect().width / sprite->rect().height : 1.5f;
            // Fits the flag into 96 by 64 without distorting it: an aspect of 1.5 gives 96 by 64,
            // a square flag 64 by 64, and a 2:1 flag 96 by 48.
            const engine::Vec2 size{std::min(96.f, 64 * aspect), std::min(64.f, 96 / aspect)};
            GameObject* frame = Box(row, std::string(name) + "Flag", {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {x + 48, 0},
                                    {size.x + 4, size.y + 4});
            Paint(frame, kTrack);
            // The frame is 4 units larger than the flag and the picture is inset by 2 on each
            // side, so the picture keeps exactly the size worked out above.
            Paint(Stretch(frame, "Picture", 2), engine::Color::White())->SetSprite(sprite);
            Label(Box(row, std::string(name) + "Name", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {x + 110, 0}, {half - 120, rowH}),
                  ShownName(place), 34, kInk, TextAnchor::MiddleLeft, false);
        };
        side(places.first, 0, "A");
        Label(Box(row, "Versus", {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {half + 30, 0}, {60, rowH}), "↔", 40, kMuted,
              TextAnchor::MiddleCenter, true);
        side(places.second, half + 70, "B");
        Label(Box(row, "Count", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {100, rowH}), "×" + std::to_string(count),
              36, kAccent, TextAnchor::MiddleRight, true);
    }
    return y + height;
}

float StatsScreen::DailyCard(float y) {
    constexpr float kSummaryH = 110;
    // The summary is placed from the top and the chart from the bottom edge, so the extra 30 units
    // become the space between them. A change to either height has to go into this sum, or the two
    // would overlap or drift apart.
    const float height = kTitleH + kSummaryH + DailyStatsView::kDistributionHeight + 30 + kPad;
    GameObject* card = Card(content.get(), "Daily", y, height, T("ui_daily_stats_title"));
    const DailyRecord record = DailyRecord::Load();
    Label(Box(card, "Summary", {0, 1}, {1, 1}, {0.5f, 1}, {0, -kTitleH}, {-2 * kPad, kSummaryH}),
          DailyStatsView::Summary(record, DailyCalendar::Today()), 36, kInk, TextAnchor::MiddleLeft, false);
    GameObject* chart = Box(card, "Scores", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, kPad},
                            {kWidth - 2 * kPad, DailyStatsView::kDistributionHeight});
    DailyStatsView::Distribution(chart, record, -1, kWidth - 2 * kPad);
    return y + height;
}

}  // namespace quiz
