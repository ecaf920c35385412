/*
 * Builds the result page of a daily challenge from the stored record. Show opens the page and
 * calls Fill, which writes the texts, rebuilds the icon rows and the chart, and prepares the text
 * to share. Copy later puts that prepared text on the clipboard, so it has nothing to copy until
 * Fill has run.
 */
#include "menus/daily_result_popup.h"

#include "core/category_key.h"
#include "core/daily_calendar.h"
#include "core/daily_record.h"
#include "core/daily_share.h"
#include "core/sounds_controller.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/services/clipboard.h"
#include "loading/game_startup.h"
#include "menus/category_selection.h"
#include "menus/daily_stats_view.h"
#include "popups/generic_popup_controller.h"
#include "popups/popup_settings.h"
#include "popups/popup_text.h"
#include "presentation/ui_boxes.h"

namespace quiz {

namespace {

using popup_text::Term;

// Draws one 64 by 64 picture, kept in proportion, in a row. Each icon gets the same centred
// position; nothing here spaces them out.
void Icon(engine::GameObject* row, const std::string& name, const std::string& sprite) {
    UiBoxes::Paint(UiBoxes::Box(row, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {64, 64}),
                   engine::Color{1, 1, 1, 1}, sprite.c_str())
        ->SetPreserveAspect(true);
}

void ClearChildren(engine::GameObject* o) {
    if (!o) return;
    // Loops over a copy of the child list, so that destroying a child cannot disturb the
    // iteration.
    for (auto* c : std::vector<engine::GameObject*>(o->children())) engine::GameObject::Destroy(c);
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
    // This setting belongs to the shared popup controller, and the consent notice can switch it
    // off, so it is set explicitly here.
    popups->SetCanBeClosed(true);
}

void DailyResultPopup::Awake() { engine::OnClick(copy.get(), this, [](DailyResultPopup& p) { p.Copy(); }); }

void DailyResultPopup::Fill(int day) {
    const DailyRecord record = DailyRecord::Load();
    // The result of the record's attempt; a day without one shows the statistics alone.
    const bool own = record.attemptDay == day;
    const std::vector<int> rights = own ? record.rights : std::vector<int>{};
    const std::vector<int> questionModes = own ? record.modes : std::vector<int>{};
    // The streak is counted up to the present day, not to `day`, so a result opened after midnight
    // shows the streak as it stands now.
    const int streakNow = record.StreakOn(DailyCalendar::Today());
    shareText_ = DailyShareText(day, rights, questionModes, streakNow);

    int score = 0;
    // Any non-zero entry counts as one right answer.
    for (int r : rights) score += r ? 1 : 0;
    // The total is the number of stored answers: seven right out of ten gives "7/10", and a day
    // that is not the record's attempt gives "0/0".
    if (headline)
        headline->SetText("GeoQuiz #" + std::to_string(day) + " " + std::to_string(score) + "/" +
                          std::to_string(rights.size()));
    if (flame) flame->SetActive(streakNow > 0);
    if (streak) {
        streak->SetText(streakNow > 0 ? std::to_string(streakNow) : "");
        streak->gameObject()->SetActive(streakNow > 0);
    }
    // Both rows are emptied first, so filling the page again does not add to the earlier icons.
    ClearChildren(modes.get());
    ClearChildren(marks.get());
    for (std::size_t i = 0; i < rights.size(); ++i) {
        // The modes list may be shorter than the answers; a question without an entry is drawn
        // with mode value 0.
        const auto mode = static_cast<QuizMode>(i < questionModes.size() ? questionModes[i] : 0);
        if (modes) Icon(modes.get(), "Mode" + std::to_string(i), CategorySelection::ModeIcon(std::string("x_") + QuizModeName(mode)));
        if (marks)
            Icon(marks.get(), "Mark" + std::to_string(i), rights[i] ? "_ui/mark_right" : "_ui/mark_wrong");
    }
    if (stats) stats->SetText(DailyStatsView::Summary(record, DailyCalendar::Today()));
    if (distributionTitle) distributionTitle->SetText(Term("ui_daily_distribution"));
    // The chart covers all days played, so a column is highlighted only when the finished attempt
    // is today's, whatever `day` the page shows. A score of 7 marks column 7; -1 marks none.
    const bool today = record.Finished() && record.attemptDay == DailyCalendar::Today();
    DailyStatsView::Distribution(bars.get(), record, today ? record.Score() : -1, 860);
    if (copyLabel) copyLabel->SetText(Term("ui_daily_copy"));
    // Share text is built even for a day without answers, so the button is what keeps that from
    // being copied.
    if (copy) copy->SetInteractable(!rights.empty());
}

void DailyResultPopup::Copy() {
    if (shareText_.empty()) return;
    engine::Clipboard::SetText(shareText_);
    PlaySound("blup");
    engine::Log::Info("Daily result copied to the clipboard");
    // The label keeps this wording until Fill sets it back.
    if (copyLabel) copyLabel->SetText(Term("ui_daily_copied"));
}

}  // namespace quiz
