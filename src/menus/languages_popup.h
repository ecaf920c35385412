#pragma once
// The language list in the popup frame: one row per offered language (flag and
// name); picking one switches the game to it.
#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "core/localization_item_type.h"
#include "engine/core/ref.h"
#include "popups/i_generic_popup.h"

namespace quiz {

class LanguagesPopup : public engine::Component, public IGenericPopup {
public:
    // The row template; deactivated, copies of it are the rows.
    engine::Ref<engine::GameObject> language;

    LocalizationItemType title() const { return LocalizationItemType::language; }

    void Awake() override;
    void OnOpen() override;
    void OnClose() override;

    void ChangeLanguage(const std::string& lang);
    // The translation tables' name of a language key: first letter upper case.
    static std::string Capitalized(const std::string& lang);

    static void Describe(engine::Fields& f);
};

}  // namespace quiz
