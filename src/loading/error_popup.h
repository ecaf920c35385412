#pragma once
// Shown when the start-up cannot go on: the failed step's message, a reload
// button that starts the game anew and a quit button.
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "core/localization_item_type.h"
#include "engine/core/ref.h"
#include "popups/i_generic_popup.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace quiz {

class ErrorPopup : public engine::Component, public IGenericPopup {
public:
    engine::Ref<engine::Button> reload;
    engine::Ref<engine::Button> quit;
    engine::Ref<engine::Text> message;

    LocalizationItemType title() const { return LocalizationItemType::unable_to_continue; }

    void OnOpen() override;
    void OnClose() override {}

    static void Describe(engine::Fields& f);
};

}  // namespace quiz
