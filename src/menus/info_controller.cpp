#include "menus/info_controller.h"

#include "engine/core/application.h"
#include "engine/core/component_registry.h"
#include "core/progress_reset.h"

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

void InfoController::OpenPrivacy() { engine::Application::OpenURL(privacyPolicyURL); }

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
