#pragma once
// A coins offer: a video for coins, coin packs and the removal of ads (hidden
// once ads are removed).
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

class MonetizationPopup : public engine::Component, public IGenericPopup {
public:
    engine::Ref<engine::Button> watchAd;
    engine::Ref<engine::GameObject> iapBtn;
    engine::Ref<engine::GameObject> remove_ads_button;
    void OnOpen() override;
    void OnClose() override {}

    static void Describe(engine::Fields& f);
};

}  // namespace quiz
