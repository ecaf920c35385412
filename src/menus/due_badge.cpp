/*
 * Shows how many places are due for review and opens that review on demand. Enabling the badge
 * hides the pill and requests a count, which Update makes once, as soon as the game data is ready.
 */
#include "menus/due_badge.h"

#include "core/game_controller.h"
#include "core/sounds_controller.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "menus/language_controller.h"
#include "menus/review_entry.h"
#include "presentation/ui_boxes.h"

namespace quiz {

void DueBadge::Describe(engine::Fields& f) {
    f.Field("pill", &DueBadge::pill);
    f.Field("label", &DueBadge::label);
}
ENGINE_COMPONENT(DueBadge);

void DueBadge::OnEnable() {
    // Hidden until counted, so an old number does not show while the data loads.
    if (pill) pill->SetActive(false);
    pending_ = true;
}

void DueBadge::Update() {
    if (!pending_) return;
    auto* gc = GameController::Instance();
    if (!gc || !gc->IsDataReady()) return;
    pending_ = false;
    Refresh();
}

void DueBadge::Refresh() {
    LanguageController::SyncTranslationLanguage();
    const int due = ReviewEntry::DueCount("all");
    if (label) label->SetText(UiBoxes::Term("ui_due_total", std::to_string(due)));
    if (pill) pill->SetActive(due > 0);
}

void DueBadge::Open() {
    // The sound plays only if a review really opened.
    if (ReviewEntry::Open("all")) PlaySound("blup");
}

}  // namespace quiz
