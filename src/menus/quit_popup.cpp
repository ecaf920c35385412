/*
 * Asks whether to quit and wires the two answers: one quits the application, the other closes the
 * popup. The title is static because the back key handler needs it for the popup's settings before
 * the page exists.
 */
#include "menus/quit_popup.h"

#include "engine/core/application.h"
#include "engine/core/component_registry.h"
#include "engine/services/translation.h"
#include "loading/game_startup.h"
#include "popups/generic_popup_controller.h"

namespace quiz {

ENGINE_COMPONENT(QuitPopup);

namespace {

// Falls back to the built-in English text when the phrase tables lack the key, so the question and
// its buttons are never left without words.
std::string Term(const char* key, const char* fallback) {
    return engine::Translation::Has(key) ? engine::Translation::Get(key) : std::string(fallback);
}

void SetLabel(const engine::Ref<engine::Button>& button, const std::string& text) {
    if (!button) return;
    if (auto* label = button->gameObject()->GetComponentInChildren<engine::Text>(true)) label->SetText(text);
}

}  // namespace

void QuitPopup::Describe(engine::Fields& f) {
    f.Field("quit", &QuitPopup::quit);
    f.Field("stay", &QuitPopup::stay);
}

std::string QuitPopup::Title() { return Term("ui_quit_title", "Quit the game?"); }

void QuitPopup::OnOpen() {
    SetLabel(quit, Term("ui_quit", "Quit"));
    SetLabel(stay, Term("ui_stay", "Stay"));
    if (quit) quit->onClick.AddListener([] { engine::Application::Quit(); });
    if (stay)
        stay->onClick.AddListener([] {
            if (auto* popups = GameStartup::popup()) popups->Close();
        });
}

}  // namespace quiz
