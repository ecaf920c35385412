/*
 * Fills the popup that ends a failed start: OnOpen shows the error text left on the controller,
 * labels both buttons in the current language and binds them to reload and quit.
 * LoadingManager::ShowError stores that text before it opens the popup, so it is there to read.
 */
#include "loading/error_popup.h"

#include "engine/core/application.h"
#include "engine/core/component_registry.h"
#include "core/game_controller.h"
#include "engine/core/game_object.h"
#include "loading/game_startup.h"

namespace quiz {

ENGINE_COMPONENT(ErrorPopup);

void ErrorPopup::Describe(engine::Fields& f) {
    f.Field("reload", &ErrorPopup::reload);
    f.Field("quit", &ErrorPopup::quit);
    f.Field("message", &ErrorPopup::message);
}

namespace {

// Leaves the label alone when the button, its "Text" child or the text component is absent.
void SetLabel(const engine::Ref<engine::Button>& button, const std::string& text) {
    if (!button) return;
    if (auto* child = button->gameObject()->Find("Text"))
        if (auto* label = child->GetComponent<engine::Text>()) label->SetText(text);
}

}  // namespace

void ErrorPopup::OnOpen() {
    GameController* controller = GameController::Instance();
    if (message && controller) message->SetText(controller->errorMessage);
    const std::string language = GameStartup::CurrentLocalization().filename;
    const auto& settings = GameStartup::LoadingSettings();
    SetLabel(reload, settings.getErrorPopupReload(language));
    SetLabel(quit, settings.getErrorPopupQuit(language));
    // Looks the controller up at click time, so a click that finds none does nothing.
    engine::OnClick(reload.get(), this, [](ErrorPopup&) {
        if (GameController* c = GameController::Instance()) c->Reload();
    });
    engine::OnClick(quit.get(), this, [](ErrorPopup&) { engine::Application::Quit(); });
}

}  // namespace quiz
