#pragma once
// Asked when the player presses the back key on the home screen: quit the game
// or stay. Opened through the popup framework (template GenericPopups/QuitPopup)
// with the question as the frame's title (Title()).
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "popups/i_generic_popup.h"

namespace quiz {

class QuitPopup : public engine::Component, public IGenericPopup {
public:
    engine::Ref<engine::Button> quit;
    engine::Ref<engine::Button> stay;

    static std::string Title();
    void OnOpen() override;
    void OnClose() override {}

    static void Describe(engine::Fields& f);
};

}  // namespace quiz
