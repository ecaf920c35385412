#pragma once
// Asks for a rating in the store now and then; "never" and "rate" stop it for
// good ("rate" = 1). The store page opens through the rate prompt service.
#include <cstdint>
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

class RatePopup : public engine::Component, public IGenericPopup {
public:
    engine::Ref<engine::Button> later;
    engine::Ref<engine::Button> never;
    engine::Ref<engine::Button> rate;
    void OnOpen() override;
    void OnClose() override {}
    LocalizationItemType title() const { return LocalizationItemType::empty; }
    // The store page the rate button opens; empty when the settings name none
    // that can be opened (then the popup is not due at all).
    static std::string StoreAddress();
    // Whether the level start should offer the popup at the level index.
    static bool IsDue(std::int32_t levelIndex);
    static void Describe(engine::Fields& f);
};

}  // namespace quiz
