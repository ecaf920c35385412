/*
 * Asks whether ads may be personalised and stores the reply. Opening highlights the choice in
 * force; a click goes through Answer, which saves it and then leaves the page, while closing
 * without a reply saves the non-personalised choice. The stored preference outranks the game
 * controller's setting when the choice is read back.
 */
#include "popups/gdpr_ads_popup.h"

#include "core/game_controller.h"
#include "core/sprite_color.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/storage/player_prefs.h"
#include "popups/generic_popup_controller.h"
#include "popups/popup_text.h"

namespace quiz {

void GdprAdsPopup::Describe(engine::Fields& f) {
    f.Field("yes", &GdprAdsPopup::yes);
    f.Field("no", &GdprAdsPopup::no);
    f.Field("closeOnClick", &GdprAdsPopup::closeOnClick);
}
ENGINE_COMPONENT(GdprAdsPopup);

namespace {

void Highlight(const engine::Ref<engine::Button>& button, bool chosen) {
    if (!button) return;
    if (auto* color = button->GetComponent<SpriteColor>())
        color->ChangeColor(chosen ? ThemeColorEnum::Secondary : ThemeColorEnum::Primary);
}

}  // namespace

bool GdprAdsPopup::HasAnswer() { return engine::PlayerPrefs::HasKey("gdpr"); }

bool GdprAdsPopup::NonPersonalised() {
    if (HasAnswer()) return engine::PlayerPrefs::GetInt("gdpr", 0) == 1;
    GameController* gc = GameController::Instance();
    return gc && gc->IsSettingsReady() && gc->NonpersonalizedAds();
}

void GdprAdsPopup::OnOpen() {
    popup_text::SetFrameTitle(popup_text::Term("ui_pop_ads_title"));
    const bool plain = NonPersonalised();
    Highlight(no, plain);
    Highlight(yes, !plain);
    engine::OnClick(yes.get(), this, [](GdprAdsPopup& p) { p.Answer(true); });
    engine::OnClick(no.get(), this, [](GdprAdsPopup& p) { p.Answer(false); });
}

void GdprAdsPopup::Keep(bool personalised) {
    engine::PlayerPrefs::SetInt("gdpr", personalised ? 0 : 1);
    (void)engine::PlayerPrefs::Save();
    // Until the settings are ready only the preference is written; NonPersonalised reads that
    // first, so the answer still holds.
    if (GameController* gc = GameController::Instance(); gc && gc->IsSettingsReady())
        gc->SetNonpersonalizedAds(!personalised);
}

void GdprAdsPopup::OnClose() {
    if (!HasAnswer()) Keep(false);
}

void GdprAdsPopup::Answer(bool personalised) {
    popup_text::PlaySound("menus");
    Highlight(yes, personalised);
    Highlight(no, !personalised);
    // Must come before the popup is left: Close and OpenPreviousPage both end in OnClose, which
    // stores the non-personalised choice if it finds no answer yet.
    Keep(personalised);
    auto* popups = GenericPopupController::Current();
    if (!popups) return;
    if (closeOnClick)
        popups->Close();
    else
        popups->OpenPreviousPage();
}

}  // namespace quiz
