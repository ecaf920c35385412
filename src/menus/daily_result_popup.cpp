#include "menus/daily_result_popup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/category_key.h"
#include "core/daily_calendar.h"
#include "core/daily_record.h"
#include "core/daily_share.h"
#include "core/sounds_controller.h"
#include "engine/assets/resources.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/gfx/sprite.h"
#include "engine/services/clipboard.h"
#include "engine/ui/image.h"
#include "loading/game_startup.h"
#include "popups/generic_popup_controller.h"
#include "popups/popup_settings.h"
#include "popups/popup_text.h"

namespace quiz {

namespace {

using popup_text::Term;

constexpr engine::Color kInk{0.169f, 0.204f, 0.278f, 1};    // the popups' text
constexpr engine::Color kAccent{0.239f, 0.545f, 0.949f, 1};  // today's score
constexpr engine::Color kMuted{0.663f, 0.702f, 0.769f, 1};

const char* ModeIcon(QuizMode mode) {
    switch (mode) {
        case QuizMode::Flag: return "_categories/icon_mode_flag";
        case QuizMode::Capital: return "_categories/icon_mode_capital";
        case QuizMode::Country: return "_categories/icon_mode_country";
        case QuizMode::Map: return "_categories/icon_mode_map";
        default: return "_categories/icon_mode_letters";
    }
}

engine::GameObject* Child(engine::GameObject* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size,
                          engine::Vec2 anchor = {0.5f, 0.5f}) {
    auto* o = engine::GameObject::Create(name, parent, true);
    if (auto* rt = o->rectTransform()) {
        rt->SetAnchorMin(anchor);
        rt->SetAnchorMax(anchor);
        rt->SetAnchoredPosition(pos);
        rt->SetSizeDelta(size);
    }
    return o;
}

void Icon(engine::GameObject* row, const std::string& name, const char* sprite) {
    auto* image = Child(row, name, {0, 0}, {64, 64})->AddComponent<engine::Image>();
    image->SetSprite(engine::Resources::Load<engine::Sprite>(sprite));
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
}

engine::Text* Label(engine::GameObject* parent, const std::string& name, const std::string& text, engine::Vec2 pos,
                    engine::Vec2 size, int fontSize, engine::Color color, bool bold) {
    auto* t = Child(parent, name, pos, size, {0.5f, 0})->AddComponent<engine::Text>();
    t->SetText(text);
    t->SetFontSize(fontSize);
    t->SetColor(color);
    t->SetAlignment(engine::TextAnchor::MiddleCenter);
    t->SetFontStyle(bold ? engine::FontStyle::Bold : engine::FontStyle::Normal);
    t->SetRaycastTarget(false);
    return t;
}

void ClearChildren(engine::GameObject* o) {
    if (!o) return;
    const std::vector<engine::GameObject*> children = o->children();
    for (auto* c : children) engine::GameObject::Destroy(c);
}

// "7.5" or "7,5", as the game's language writes decimals.
std::string OneDecimal(double v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    std::string text = buf;
    if (auto dot = text.find('.'); dot != std::string::npos) text.replace(dot, 1, Term("ui_daily_decimal_separator"));
    return text;
}

}  // namespace

void DailyResultPopup::Describe(engine::Fields& f) {
    f.Field("headline", &DailyResultPopup::headline);
    f.Field("flame", &DailyResultPopup::flame);
    f.Field("streak", &DailyResultPopup::streak);
    f.Field("modes", &DailyResultPopup::modes);
    f.Field("marks", &DailyResultPopup::marks);
    f.Field("stats", &DailyResultPopup::stats);
    f.Field("distributionTitle", &DailyResultPopup::distributionTitle);
    f.Field("bars", &DailyResultPopup::bars);
    f.Field("copy", &DailyResultPopup::copy);
    f.Field("copyLabel", &DailyResultPopup::copyLabel);
}
ENGINE_COMPONENT(DailyResultPopup);

void DailyResultPopup::Show(int day) {
    auto* popups = GameStartup::popup();
    if (!popups || popups->IsShowing()) return;
    PopupSettings settings;
    settings.title = popup_text::Fill(Term("ui_daily_title"), "number", std::to_string(day));
    if (auto* page = popups->Open<DailyResultPopup>(settings)) page->Fill(day);
    popups->SetCanBeClosed(true);
}

void DailyResultPopup::Awake() { engine::OnClick(copy.get(), this, [](DailyResultPopup& p) { p.Copy(); }); }

void DailyResultPopup::Fill(int day) {
    const DailyRecord record = DailyRecord::Load();
    // The result of the record's attempt; a day without one shows the statistics alone.
    const bool own = record.attemptDay == day;
    const std::vector<int> rights = own ? record.rights : std::vector<int>{};
    const std::vector<int> questionModes = own ? record.modes : std::vector<int>{};
    const int streakNow = record.StreakOn(DailyCalendar::Today());
    shareText_ = DailyShareText(day, rights, questionModes, streakNow);

    int score = 0;
    for (int r : rights) score += r ? 1 : 0;
    if (headline)
        headline->SetText("GeoQuiz #" + std::to_string(day) + " " + std::to_string(score) + "/" +
                          std::to_string(rights.size()));
    if (flame) flame->SetActive(streakNow > 0);
    if (streak) {
        streak->SetText(streakNow > 0 ? std::to_string(streakNow) : "");
        streak->gameObject()->SetActive(streakNow > 0);
    }
    ClearChildren(modes.get());
    ClearChildren(marks.get());
    for (std::size_t i = 0; i < rights.size(); ++i) {
        const auto mode = static_cast<QuizMode>(i < questionModes.size() ? questionModes[i] : 0);
        if (modes) Icon(modes.get(), "Mode" + std::to_string(i), ModeIcon(mode));
        if (marks)
            Icon(marks.get(), "Mark" + std::to_string(i), rights[i] ? "_ui/mark_right" : "_ui/mark_wrong");
    }
    if (stats) {
        std::string text = popup_text::Fill(Term("ui_daily_stat_streak"), "count", std::to_string(streakNow));
        text += "   " + popup_text::Fill(Term("ui_daily_stat_best"), "count", std::to_string(record.bestStreak));
        text += "\n" + popup_text::Fill(Term("ui_daily_stat_played"), "count", std::to_string(record.daysPlayed));
        text += "   " + popup_text::Fill(Term("ui_daily_stat_average"), "value", OneDecimal(record.AverageScore()));
        stats->SetText(text);
    }
    if (distributionTitle) distributionTitle->SetText(Term("ui_daily_distribution"));
    FillBars();
    if (copyLabel) copyLabel->SetText(Term("ui_daily_copy"));
    if (copy) copy->SetInteractable(!rights.empty());
}

// One column per score 0..10: the number of days above a bar as tall as it.
void DailyResultPopup::FillBars() {
    engine::GameObject* area = bars.get();
    if (!area) return;
    ClearChildren(area);
    const DailyRecord record = DailyRecord::Load();
    const bool finishedToday = record.Finished() && record.attemptDay == DailyCalendar::Today();
    const int todayScore = finishedToday ? record.Score() : -1;
    const int most = std::max(1, *std::max_element(record.distribution.begin(), record.distribution.end()));
    const float width = 860.f / static_cast<float>(record.distribution.size());
    constexpr float kLabel = 40, kCount = 40, kMaxBar = 90;
    for (std::size_t s = 0; s < record.distribution.size(); ++s) {
        const int days = record.distribution[s];
        const bool mine = static_cast<int>(s) == todayScore;
        const engine::Color color = mine ? kAccent : kMuted;
        auto* column = Child(area, "Score" + std::to_string(s), {(static_cast<float>(s) + 0.5f) * width - 430.f, 0},
                             {width, kLabel + kCount + kMaxBar}, {0.5f, 0});
        if (auto* rt = column->rectTransform()) rt->SetPivot({0.5f, 0});
        const float h = days ? std::max(8.f, kMaxBar * static_cast<float>(days) / static_cast<float>(most)) : 4.f;
        auto* bar = Child(column, "Bar", {0, kLabel + h / 2}, {width * 0.62f, h}, {0.5f, 0});
        auto* image = bar->AddComponent<engine::Image>();
        image->SetColor(color);
        image->SetRaycastTarget(false);
        Label(column, "Count", std::to_string(days), {0, kLabel + h + kCount / 2}, {width, kCount}, 30,
              mine ? kAccent : kInk, mine);
        Label(column, "Label", std::to_string(s), {0, kLabel / 2}, {width, kLabel}, 30, kInk, mine);
    }
}

void DailyResultPopup::Copy() {
    if (shareText_.empty()) return;
    engine::Clipboard::SetText(shareText_);
    PlaySound("blup");
    engine::Log::Info("Daily result copied to the clipboard");
    if (copyLabel) copyLabel->SetText(Term("ui_daily_copied"));
}

}  // namespace quiz
