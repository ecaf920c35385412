#pragma once
// The settings' language sub-screen: marks the active language and changes it.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"

namespace quiz {

class LanguageController : public engine::Component {
public:
    engine::Ref<engine::GameObject> language;
    // One button per language, named "Lang_" + the language's file name; a tap changes to it.
    std::vector<engine::Ref<engine::GameObject>> languageButtons;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void UpdateLanguageSelection();
    void ChangeLanguage(const std::string& lang);

    // "english" -> "English"; anything with "Sp" in it reads as "Spanish".
    static std::string LanguageName(const std::string& lang);
    // Switches to `lang` (a file name); reloads the game when it is not the stored
    // content language. Returns whether a reload was started.
    static bool SwitchLanguage(const std::string& lang, const std::string& translationName);

    // Makes the phrase tables follow the content language of this start (they do
    // not remember it between runs).
    static void SyncTranslationLanguage();

    // Where a language change leaves the player once the game has started over.
    enum class ReturnPlace { Home, Settings, Question };
    // The place of the last change, once: later reloads go home as before.
    static ReturnPlace TakeReturnPlace();

    static void Describe(engine::Fields& f);

private:
    static inline ReturnPlace returnAfterReload_ = ReturnPlace::Home;
};

}  // namespace quiz
