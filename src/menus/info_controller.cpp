#include "menus/info_controller.h"

#include "core/game_version.h"
#include "core/progress_reset.h"
#include "engine/core/component_registry.h"
#include "engine/services/rate_prompt.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "core/sounds_controller.h"
#include "loading/game_startup.h"
#include "menus/confirm_popup.h"
#include "popups/generic_popup_controller.h"
#include "popups/popup_text.h"
#include "popups/privacy_popup.h"

namespace quiz {

void InfoController::Describe(engine::Fields& f) {
    f.Field("privacyPolicyURL", &InfoController::privacyPolicyURL);
    f.Field("privacy", &InfoController::privacy);
    f.Field("deleteAll", &InfoController::deleteAll);
    f.Field("version", &InfoController::version);
    f.Field("rate", &InfoController::rate);
}
ENGINE_COMPONENT(InfoController);

void InfoController::Awake() {
    engine::OnClick(privacy.get(), this, [](InfoController& c) { c.OpenPrivacy(); });
    engine::OnClick(deleteAll.get(), this, [](InfoController& c) { c.DeleteAll(); });
    engine::OnClick(rate.get(), this, [](InfoController& c) { c.Rate(); });
}

// Filled each time: the language may have changed since.
void InfoController::OnEnable() {
    if (version)
        version->SetText(popup_text::Fill(popup_text::Term("ui_pop_about_version"), "version", GameVersion()));
    if (rate) rate->gameObject()->SetActive(!popup_text::StoreAddress().empty());
}

void InfoController::Rate() {
    const std::string store = popup_text::StoreAddress();
    if (store.empty()) return;
    PlaySound("menus");
    // Rated on purpose: the prompt after some questions need not ask again.
    engine::PlayerPrefs::SetInt("rate", 1);
    (void)engine::PlayerPrefs::Save();
    (void)engine::RatePrompt::Request(store);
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
    ConfirmPopup::Ask({"ui_delete_all", "ui_delete_all_question", "ui_delete_confirm", "ui_cancel",
                       [] { ConfirmDeleteAll(); }});
}

void InfoController::ConfirmDeleteAll() {
    PlaySound("delete");
    // Not just a scene load: the game controller outlives scenes and would write
    // the old progress back from memory at its next save. Starting over makes a
    // fresh save store from the (now missing) file.
    ProgressReset::ResetScene();
}

}  // namespace quiz
