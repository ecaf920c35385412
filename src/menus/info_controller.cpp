#include "menus/info_controller.h"

#include "engine/core/component_registry.h"
#include "loading/game_startup.h"
#include "popups/generic_popup_controller.h"
#include "popups/privacy_popup.h"
#include "engine/ui/ui_event.h"

namespace quiz {

namespace {
[[maybe_unused]] const bool kActions = [] {
    engine::UIActions::Register<InfoController>("OpenPrivacy", [](InfoController& c, const std::string&) { c.OpenPrivacy(); });
    engine::UIActions::Register<InfoController>("DeleteAll", [](InfoController& c, const std::string&) { c.DeleteAll(); });
    return true;
}();
}  // namespace

void InfoController::Describe(engine::Fields& f) { f.Field("privacyPolicyURL", &InfoController::privacyPolicyURL); }
ENGINE_COMPONENT(InfoController);

namespace {

PrivacyPopup* OpenPrivacyPage() {
    auto* popups = GameStartup::popup();
    if (!popups || popups->isOpened) return nullptr;
    auto* page = popups->Open<PrivacyPopup>(ThemeColorEnum::Normal);
    popups->SetCanBeClosed(true);
    return page;
}

}  // namespace

// Our own privacy text; the full policy opens from there only when the settings
// name a real address.
void InfoController::OpenPrivacy() { OpenPrivacyPage(); }

// One tap must not wipe everything: the privacy page lists what goes and asks.
void InfoController::DeleteAll() {
    if (auto* page = OpenPrivacyPage()) page->AskToDeleteAll();
}

}  // namespace quiz
