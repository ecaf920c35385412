#include "menus/info_controller.h"

#include "engine/core/application.h"
#include "engine/core/component_registry.h"
#include "core/progress_reset.h"
#include "engine/ui/ui_event.h"

namespace quiz {

namespace {
[[maybe_unused]] const bool kActions = [] {
    engine::UIActions::Register<InfoController>("OpenPrivacy", [](InfoController& c, const std::string&) { c.OpenPrivacy(); });
    engine::UIActions::Register<InfoController>("DeleteAll", [](InfoController& c, const std::string&) { c.DeleteAll(); });
    engine::UIActions::Register<InfoController>("ConfirmDeleteAll",
                                                [](InfoController& c, const std::string&) { c.ConfirmDeleteAll(); });
    engine::UIActions::Register<InfoController>("CancelDeleteAll",
                                                [](InfoController& c, const std::string&) { c.CancelDeleteAll(); });
    return true;
}();
}  // namespace

void InfoController::Describe(engine::Fields& f) {
    f.Field("privacyPolicyURL", &InfoController::privacyPolicyURL);
    f.Field("confirmDelete", &InfoController::confirmDelete);
}
ENGINE_COMPONENT(InfoController);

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
