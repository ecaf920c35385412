#pragma once
// A question with two answers: the safe one (Cancel, Stay) first and pressed by
// Enter, the one that acts second. Quitting from home and deleting all progress
// ask through it. It opens through the popup framework, so it lies over every
// screen (the tab bar and the header included) and the back key closes only it.
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "popups/i_generic_popup.h"

namespace quiz {

struct ConfirmQuestion {
    std::string titleKey;    // the frame's title
    std::string messageKey;  // a line under it; empty for none
    std::string confirmKey;  // the button that acts
    std::string cancelKey;   // the button that closes
    std::function<void()> onConfirm;
};

class ConfirmPopup : public engine::Component, public IGenericPopup {
public:
    engine::Ref<engine::Button> confirm;
    engine::Ref<engine::Button> cancel;
    engine::Ref<engine::Text> message;

    // Opens the question unless a popup is already up; false when it did not open.
    static bool Ask(ConfirmQuestion question);
    // The home screen's question: quit the game or stay.
    static ConfirmQuestion QuitQuestion();

    void OnOpen() override;
    void OnClose() override {}

    static void Describe(engine::Fields& f);

private:
    void Show(const ConfirmQuestion& question);
};

}  // namespace quiz
