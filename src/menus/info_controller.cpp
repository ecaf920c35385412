#include "menus/info_controller.h"

#include "engine/core/application.h"
#include "engine/core/component_registry.h"
#include "core/progress_reset.h"

namespace quiz {

void InfoController::Describe(engine::Fields& f) {
    f.Field("privacyPolicyURL", &InfoController::privacyPolicyURL);
    f.Field("privacy", &InfoController::privacy);
    f.Field("deleteAll", &InfoController::deleteAll);
}
ENGINE_COMPONENT(InfoController);

void InfoController::Awake() {
    engine::OnClick(privacy.get(), this, [](InfoController& c) { c.OpenPrivacy(); });
    engine::OnClick(deleteAll.get(), this, [](InfoController& c) { c.DeleteAll(); });
}

void InfoController::OpenPrivacy() { engine::Application::OpenURL(privacyPolicyURL); }

void InfoController::DeleteAll() {
    // Not just a scene load: the game controller outlives scenes and would write
    // the old progress back from memory at its next save. Starting over makes a
    // fresh save store from the (now missing) file.
    ProgressReset::ResetScene();
}

}  // namespace quiz
