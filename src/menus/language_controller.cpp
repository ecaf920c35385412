/*
 * Ticks the running language among the settings' buttons and carries out a change of language. A
 * tap runs ChangeLanguage, which leaves the work to the static SwitchLanguage: it sets the phrase
 * tables, stores the choice and, if the content language differs, reloads the game. The place to
 * come back to waits in a static field, so TakeReturnPlace can hand it out after the reload
 * without a live component.
 */
#include "menus/language_controller.h"

#include <cctype>

#include "engine/core/component_registry.h"
#include "core/game_controller.h"
#include "engine/core/game_object.h"
#include "loading/game_startup.h"
#include "menus/settings_controller.h"
#include "engine/services/translation.h"
#include "engine/storage/player_prefs.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/button.h"

namespace quiz {

namespace {

// False also for an object that is itself active but sits under a hidden parent, so a closed
// screen does not count.
bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }

}  // namespace

void LanguageController::Describe(engine::Fields& f) {
    f.Field("language", &LanguageController::language);
    f.Field("languageButtons", &LanguageController::languageButtons);
}
ENGINE_COMPONENT(LanguageController);

void LanguageController::Awake() {
    std::vector<engine::Ref<engine::Button>> buttons;
    // Empty entries are skipped. The "Lang_" prefix must stay the same here, in the button names
    // and in UpdateLanguageSelection, or taps and ticks drift apart.
    for (const auto& object : languageButtons)
        if (object) buttons.emplace_back(object->GetComponent<engine::Button>());
    engine::OnClickByName(buttons, "Lang_", this,
                          [](LanguageController& c, const std::string& lang) { c.ChangeLanguage(lang); });
}

void LanguageController::Start() { UpdateLanguageSelection(); }

void LanguageController::OnEnable() { UpdateLanguageSelection(); }

void LanguageController::UpdateLanguageSelection() {
    // Exactly the language the game runs in is ticked: the stored choice, or the
    // start's language while none is stored (a first start whose language popup
    // was dismissed).
    const std::string current =
        engine::PlayerPrefs::GetString("language", GameStartup::CurrentLocalization().filename);
    for (const auto& button : languageButtons) {
        if (!button) continue;
        if (engine::GameObject* mark = button->FindChild("checkmark"))
            mark->SetActive(!current.empty() && button->name() == "Lang_" + current);
    }
}

std::string LanguageController::LanguageName(const std::string& lang) {
    std::string name = lang;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // The cast matters: std::toupper and std::tolower are undefined for a negative char, which
        // bytes above 127 can be.
        const auto c = static_cast<unsigned char>(name[i]);
        name[i] = static_cast<char>(i == 0 ? std::toupper(c) : std::tolower(c));
    }
    // After the loop a capital S can stand only in front, so this catches keys that begin with
    // "sp" in either case: "SPANISH_MX" becomes "Spanish_mx" and then "Spanish".
    if (name.find("Sp") != std::string::npos) name = "Spanish";
    return name;
}

void LanguageController::SyncTranslationLanguage() {
    auto* gc = GameController::Instance();
    if (!gc || !gc->IsDataReady()) return;
    const std::string name = LanguageName(
        engine::PlayerPrefs::GetString("language", GameStartup::CurrentLocalization().filename));
    // A matching name alone is not enough; the table is asked for again if it is not there.
    if (engine::Translation::CurrentLanguage() != name || !engine::Translation::HasTable(name))
        engine::Translation::SetLanguage(name);
}

bool LanguageController::SwitchLanguage(const std::string& lang, const std::string& translationName) {
    engine::Translation::SetLanguage(translationName);
    engine::PlayerPrefs::SetString("checkmark_lang", lang);
    engine::PlayerPrefs::SetInt("lang_chosen", 1);
    // The default here is empty, not the start's language, so with nothing stored even picking the
    // language already running counts as a change. The phrase tables and both flags above are set
    // in either case.
    if (engine::PlayerPrefs::GetString("language", "") == lang) return false;
    engine::PlayerPrefs::SetString("language", lang);
    auto* gc = GameController::Instance();
    if (!gc) return false;
    // The start-up runs again on the menu scene; the player comes back to the
    // question or the settings they chose the language from.
    if (engine::SceneManager::ActiveSceneIndex() == 1)
        returnAfterReload_ = ReturnPlace::Question;
    else if (const SettingsController* settings = SettingsController::instance.get();
             settings && (Shown(settings->Lang_Screen) || Shown(settings->Setting_Screen)))
        returnAfterReload_ = ReturnPlace::Settings;
    else
        returnAfterReload_ = ReturnPlace::Home;
    // This and the return place must be settled before Reload, and the save comes after the hint
    // reset.
    gc->ResetHintsOnLanguageChange();
    // Everything chosen so far goes to disk before the game starts over.
    (void)engine::PlayerPrefs::Save();
    gc->Reload();
    return true;
}

LanguageController::ReturnPlace LanguageController::TakeReturnPlace() {
    const ReturnPlace place = returnAfterReload_;
    // Reading resets the place, so a second call gives Home.
    returnAfterReload_ = ReturnPlace::Home;
    return place;
}

void LanguageController::ChangeLanguage(const std::string& lang) {
    // Only without a reload is there still a screen to tidy up: close the list and move the tick.
    if (!SwitchLanguage(lang, LanguageName(lang))) {
        if (auto* settings = SettingsController::instance.get()) settings->Close_Langs();
        UpdateLanguageSelection();
    }
}

}  // namespace quiz
