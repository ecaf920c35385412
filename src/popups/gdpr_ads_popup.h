#pragma once
// The ad-personalisation question. The answer is kept in the preference
// "gdpr" (1 = general, non-personalised ads) and in the game controller's
// NonpersonalizedAds(), which is what the ad layer reads; the stored answer is
// highlighted when the page opens.
#include <string>

#include "core/localization_item_type.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "popups/i_generic_popup.h"

namespace quiz {

class GdprAdsPopup : public engine::Component, public IGenericPopup {
public:
    engine::Ref<engine::Button> yes;
    engine::Ref<engine::Button> no;
    // Set by the consent flow: an answer closes the whole popup, not just this page.
    bool closeOnClick = false;
    void OnOpen() override;
    // Closed or left without an answer (the back key, the close button): general ads, as
    // the question's text says. Otherwise no ad would ever be requested and the
    // question would not come back.
    void OnClose() override;
    void OnBack() override { OnClose(); }
    LocalizationItemType title() const { return LocalizationItemType::ads_settings; }
    void Answer(bool personalised);
    // The stored answer: true when the player asked for non-personalised ads;
    // without an answer, the game setting nonpersonalizedAds.
    static bool NonPersonalised();
    static bool HasAnswer();
    static void Describe(engine::Fields& f);

private:
    static void Keep(bool personalised);
};

}  // namespace quiz
