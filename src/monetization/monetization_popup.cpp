/*
 * Prepares the coins offer each time it opens, setting the translated shop title on the frame and
 * hiding the remove-ads offer when the stored flag is 1.
 */
#include "monetization/monetization_popup.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/storage/player_prefs.h"
#include "popups/popup_text.h"

namespace quiz {

void MonetizationPopup::Describe(engine::Fields& f) {
    f.Field("watchAd", &MonetizationPopup::watchAd);
    f.Field("iapBtn", &MonetizationPopup::iapBtn);
    f.Field("remove_ads_button", &MonetizationPopup::remove_ads_button);
}
ENGINE_COMPONENT(MonetizationPopup);

void MonetizationPopup::OnOpen() {
    popup_text::SetFrameTitle(popup_text::Term("ui_pop_shop_title"));
    // A missing flag reads as 0 and leaves the object as it is.
    if (engine::PlayerPrefs::GetInt("removeAds", 0) == 1) popup_text::Show(remove_ads_button.get(), false);
}

}  // namespace quiz
