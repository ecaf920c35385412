#pragma once
// Offers the cloud copy of the progress when it differs from the one here:
// its coins and the level of each category; yes takes it over.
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

class SavedProgressPopup : public engine::Component, public IGenericPopup {
public:
    engine::Ref<engine::Text> coins;
    engine::Ref<engine::Text> info;
    engine::Ref<engine::Button> yes;
    engine::Ref<engine::Button> no;
    void OnOpen() override;
    void OnClose() override {}
    LocalizationItemType title() const { return LocalizationItemType::cloud_save; }
    static void Describe(engine::Fields& f);
};

}  // namespace quiz
