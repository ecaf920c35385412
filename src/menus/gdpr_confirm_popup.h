#pragma once
// The privacy notice of the first start. It cannot be closed until the player
// confirms; then the ad question follows when an ad network is on.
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

class GdprConfirmPopup : public engine::Component, public IGenericPopup {
public:
    engine::Ref<engine::Button> confirm;
    engine::Ref<engine::Button> more;
    void OnOpen() override;
    void OnClose() override {}
    LocalizationItemType title() const { return LocalizationItemType::privacy_policy; }
    void Confirm();
    void More();
    static void Describe(engine::Fields& f);
};

}  // namespace quiz
