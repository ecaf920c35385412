#include "menus/info_controller.h"

#include "core/progress_reset.h"
#include "engine/core/component_registry.h"
#include "engine/ui/button.h"
#include "loading/game_startup.h"
#include "popups/generic_popup_controller.h"
#include "popups/privacy_popup.h"

namespace quiz {

void InfoController::Describe(engine::Fields& f) {
    f.Field("privacyPolicyURL", &InfoController::privacyPolicyURL);
    f.Field("confirmDelete", &InfoController::confirmDelete);
    f.Field("privacy", &InfoController::privacy);
    f.Field("deleteAll", &InfoController::deleteAll);
    f.Field("confirmDeleteButton", &InfoController::confirmDeleteButton);
    f.Field("cancelDeleteButton", &InfoController::cancelDeleteButton);
}
ENGINE_COMPONENT(InfoController);

void InfoController::Awake() {
    engine::OnClick(privacy.get(), this, [](InfoController& c) { c.OpenPrivacy(); });
    engine::OnClick(deleteAll.get(), this, [](InfoController& c) { c.DeleteAll(); });
    engine::OnClick(confirmDeleteButton.get(), this, [](InfoController& c) { c.ConfirmDeleteAll(); });
    engine::OnClick(cancelDeleteButton.get(), this, [](InfoController& c) { c.CancelDeleteAll(); });
}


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

void InfoController::DeleteAll() {
    if (confirmDelete) confirmDelete->SetActive(true);
}

void InfoController::ConfirmDeleteAll() {
    if (confirmDelete) confirmDelete->SetActive(false);
    // Not just a scene load: the game controller outlives scenes and would write
    // the old progress back from memory at its next save. Starting over makes a
    // fresh save store from the (now missing) file.
    ProgressReset::ResetScene();
}

void InfoController::CancelDeleteAll() {
    if (confirmDelete) confirmDelete->SetActive(false);
}

// Leaving the screen drops the question.
void InfoController::OnDisable() { CancelDeleteAll(); }

}  // namespace quiz
