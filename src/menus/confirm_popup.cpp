/*
 * Puts a question with two answers into the popup framework. Ask opens the page, and Show then
 * sets the texts, makes room for an optional message and connects the buttons. Either answer
 * closes the popup, and the confirming one goes on to run the question's action.
 */
#include "menus/confirm_popup.h"

#include "engine/core/application.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "loading/game_startup.h"
#include "popups/generic_popup_controller.h"
#include "popups/popup_text.h"

namespace quiz {

ENGINE_COMPONENT(ConfirmPopup);

namespace {

// Height the message line adds to the page.
constexpr float kMessageHeight = 200;

void SetLabel(const engine::Ref<engine::Button>& button, const std::string& text) {
    if (!button) return;
    if (auto* label = button->gameObject()->GetComponentInChildren<engine::Text>(true)) label->SetText(text);
}

}  // namespace

void ConfirmPopup::Describe(engine::Fields& f) {
    f.Field("confirm", &ConfirmPopup::confirm);
    f.Field("cancel", &ConfirmPopup::cancel);
    f.Field("message", &ConfirmPopup::message);
}

ConfirmQuestion ConfirmPopup::QuitQuestion() {
    // The empty message key leaves the page at its normal height, without a message line.
    return {"ui_quit_title", "", "ui_quit", "ui_stay", [] { engine::Application::Quit(); }};
}

bool ConfirmPopup::Ask(ConfirmQuestion question) {
    auto* popups = GameStartup::popup();
    // A question asked while another popup is up is dropped, not queued; the caller learns it from
    // the false.
    if (!popups || popups->IsShowing()) return false;
    PopupSettings frame;
    frame.title = popup_text::Term(question.titleKey);
    auto* page = popups->Open<ConfirmPopup>(frame);
    if (!page) return false;
    popups->SetCanBeClosed(true);
    page->Show(question);
    // Comes after Show, which may have made the page taller.
    if (popups->container) popups->container->FitToContent();
    return true;
}

// Nothing can be filled in here, because the question arrives only with Show.
void ConfirmPopup::OnOpen() {}

void ConfirmPopup::Show(const ConfirmQuestion& question) {
    SetLabel(confirm, popup_text::Term(question.confirmKey));
    SetLabel(cancel, popup_text::Term(question.cancelKey));
    const bool withMessage = !question.messageKey.empty();
    if (message) {
        message->gameObject()->SetActive(withMessage);
        if (withMessage) message->SetText(popup_text::Term(question.messageKey));
    }
    if (withMessage) {
        // The height is added to the current one, so Show must run once per page: 500 becomes 700,
        // and a second call would make it 900.
        if (auto* rt = gameObject()->rectTransform()) rt->SetSizeDelta({rt->sizeDelta().x, rt->sizeDelta().y + kMessageHeight});
        if (confirm)
            if (auto* buttons = confirm->gameObject()->parent(); buttons && buttons->rectTransform()) {
                auto* b = buttons->rectTransform();
                // Moves the buttons' parent down by the same amount, which frees the added strip
                // for the message.
                b->SetAnchoredPosition({b->anchoredPosition().x, b->anchoredPosition().y - kMessageHeight});
            }
    }
    // The action is copied into the handler because the question itself is gone once Ask returns.
    engine::OnClick(confirm.get(), this, [action = question.onConfirm](ConfirmPopup&) {
        if (auto* popups = GameStartup::popup()) popups->Close();
        // An empty action is allowed and makes the button only close; calling an empty
        // std::function would throw.
        if (action) action();
    });
    engine::OnClick(cancel.get(), this, [](ConfirmPopup&) {
        if (auto* popups = GameStartup::popup()) popups->Close();
    });
}

}  // namespace quiz
