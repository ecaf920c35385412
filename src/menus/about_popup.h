#pragma once
// What the game is and its version; opened by the home screen's "i".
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

class AboutPopup : public engine::Component, public IGenericPopup {
public:

    void OnOpen() override;
    void OnClose() override {}
    LocalizationItemType title() const { return LocalizationItemType::about_button; }
    static void Describe(engine::Fields& f);
};

}  // namespace quiz
