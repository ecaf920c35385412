#pragma once
// Suggests signing in for cloud saves. Offered only when cloud saves are on in
// the settings (they are off in the shipped game).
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

class SuggetGPGamesPopup : public engine::Component, public IGenericPopup {
public:
    engine::Ref<engine::Button> yes;
    engine::Ref<engine::Button> no;
    void OnOpen() override;
    void OnClose() override {}
    LocalizationItemType title() const { return LocalizationItemType::cloud_save; }
    static void Describe(engine::Fields& f);
};

}  // namespace quiz
