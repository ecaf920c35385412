/*
 * Fills the language popup with one row per configured language and passes the picked one to
 * LanguageController::SwitchLanguage. Awake hides the template row, OnOpen copies it for each
 * entry of the loading settings, and a tap on a copy runs ChangeLanguage. The popup closes itself
 * only when no reload was started.
 */
#include "menus/languages_popup.h"

#include <cctype>

#include "engine/core/component_registry.h"
#include "core/game_controller.h"
#include "engine/core/game_object.h"
#include "loading/game_startup.h"
#include "loading/resource.h"
#include "menus/language_controller.h"
#include "core/sounds_controller.h"
#include "popups/generic_popup_controller.h"
#include "popups/popup_text.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace quiz {

void LanguagesPopup::Describe(engine::Fields& f) { f.Field("language", &LanguagesPopup::language); }
ENGINE_COMPONENT(LanguagesPopup);

void LanguagesPopup::Awake() {
    if (language) language->SetActive(false);
}

std::string LanguagesPopup::Capitalized(const std::string& lang) {
    // Unlike LanguageController::LanguageName this keeps the rest of the key: "spanish_mx" gives
    // "Spanish_mx", not "Spanish".
    std::string name = lang;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        name[i] = static_cast<char>(i == 0 ? std::toupper(c) : std::tolower(c));
    }
    return name;
}

void LanguagesPopup::OnOpen() {
    // A queued popup takes over the frame of the one before it: name this one.
    if (auto* gc = GameController::Instance(); gc && gc->IsDataReady())
        popup_text::SetFrameTitle(gc->GetLocalizedValue(LocalizationItemType::language));
    if (!language) return;
    engine::GameObject* parent = language->parent();
    auto manager = GameStartup::ResourcesManager();
    for (const Localization& localization : GameStartup::LoadingSettings().localizations) {
        engine::GameObject* row = engine::GameObject::Instantiate(language.get(), parent);
        row->SetName("Language_" + localization.filename);
        if (engine::GameObject* t = row->Find("Text"))
            if (auto* text = t->GetComponent<engine::Text>()) text->SetText(localization.name);
        // Without a resource manager, or without an Image child, the row keeps the template's
        // picture.
        if (engine::GameObject* i = row->Find("Image"); i && manager)
            if (auto* image = i->GetComponent<engine::Image>())
                image->SetSprite(manager->Get<LocalizationIconResource>(localization)->GetFirst());
        // Copied from a template that Awake switched off, so each row has to be switched on.
        row->SetActive(true);
        if (auto* button = row->GetComponent<engine::Button>()) {
            // Copied into the handler because the tap comes long after the loop's reference is
            // gone.
            const std::string file = localization.filename;
            engine::OnClick(button, this, [file](LanguagesPopup& popup) {
                PlaySound("blup");
                engine::PlayerPrefs::SetString("checkmark_lang", file);
                popup.ChangeLanguage(file);
            });
        }
    }
}

void LanguagesPopup::ChangeLanguage(const std::string& lang) {
    if (!LanguageController::SwitchLanguage(lang, Capitalized(lang)))
        if (auto* popups = GameStartup::popup()) popups->Close();
}

// Dismissing the popup without a pick also counts as having chosen; SwitchLanguage sets the same
// flag for a real pick.
void LanguagesPopup::OnClose() { engine::PlayerPrefs::SetInt("lang_chosen", 1); }

}  // namespace quiz
