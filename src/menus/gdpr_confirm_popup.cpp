/*
 * Asks for consent to the privacy notice and stores the answer under "confirmed". Confirm then
 * either closes the popup or moves on to the ad question, while More opens the privacy text.
 */
#include "menus/gdpr_confirm_popup.h"

#include "core/game_controller.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/storage/player_prefs.h"
#include "loading/game_startup.h"
#include "popups/gdpr_ads_popup.h"
#include "popups/generic_popup_controller.h"
#include "popups/popup_text.h"
#include "popups/privacy_popup.h"

namespace quiz {

void GdprConfirmPopup::Describe(engine::Fields& f) {
    f.Field("confirm", &GdprConfirmPopup::confirm);
    f.Field("more", &GdprConfirmPopup::more);
}
ENGINE_COMPONENT(GdprConfirmPopup);

void GdprConfirmPopup::OnOpen() {
    popup_text::SetFrameTitle(popup_text::Term("ui_pop_consent_title"));
    // Without a stored answer the default 0 locks the popup; once confirmed, it can be closed
    // freely.
    if (auto* popups = GameStartup::popup()) popups->SetCanBeClosed(engine::PlayerPrefs::GetInt("confirmed", 0) > 0);
    engine::OnClick(confirm.get(), this, [](GdprConfirmPopup& p) { p.Confirm(); });
    engine::OnClick(more.get(), this, [](GdprConfirmPopup& p) { p.More(); });
}

void GdprConfirmPopup::Confirm() {
    popup_text::PlaySound("menus");
    // Stored and saved before the popup is looked up, so the answer is kept even if the steps
    // below return early.
    engine::PlayerPrefs::SetInt("confirmed", 1);
    (void)engine::PlayerPrefs::Save();
    auto* popups = GameStartup::popup();
    if (!popups) return;
    popups->SetCanBeClosed(true);
    GameController* gc = GameController::Instance();
    // Settings that are not ready count as no ads, so the ad question is skipped.
    if (!gc || !gc->IsSettingsReady() || !gc->AnyAds()) {
        popups->Close();
        return;
    }
    if (auto* page = popups->OpenNextPage<GdprAdsPopup>()) page->closeOnClick = true;
}

// Our own privacy text, inside the game: the placeholder policy address
// opens nothing.
void GdprConfirmPopup::More() {
    popup_text::PlaySound("menus");
    // Reading the text stores no consent and leaves the close lock as it was.
    if (auto* popups = GameStartup::popup()) popups->OpenNextPage<PrivacyPopup>();
}

}  // namespace quiz
