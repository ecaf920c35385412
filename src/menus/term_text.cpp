#include "menus/term_text.h"

#include "engine/core/component_registry.h"
#include "core/game_controller.h"
#include "engine/core/game_object.h"
#include "menus/language_controller.h"
#include "loading/localized_text.h"
#include "engine/services/translation.h"
#include "engine/ui/text.h"

namespace quiz {

void TermText::Describe(engine::Fields& f) {
    f.Field("term", &TermText::term);
    f.Field("fallback", &TermText::fallback);
    f.Field("upperCase", &TermText::upperCase);
}
ENGINE_COMPONENT(TermText);

namespace {
bool LanguageSettled() {
    auto* gc = GameController::Instance();
    return gc && gc->IsDataReady();
}
}  // namespace

// Popups open inactive and are shown later: the text is right on the first frame
// they are seen, in the language of that moment.
void TermText::OnEnable() {
    if (LanguageSettled()) Refresh();
}

void TermText::Start() {
    if (LanguageSettled())
        Refresh();
    else
        StartRoutine(WaitAndSet());
}

engine::Routine TermText::WaitAndSet() {
    engine::WaitUntil ready([] {
        auto* gc = GameController::Instance();
        return gc && gc->IsDataReady();
    });
    co_await ready;
    Refresh();
}

void TermText::Refresh() {
    auto* text = GetComponent<engine::Text>();
    if (!text) return;
    LanguageController::SyncTranslationLanguage();
    std::string value = engine::Translation::Has(term) ? engine::Translation::Get(term) : fallback;
    text->SetText(upperCase ? ToUpperUtf8(value) : value);
}

}  // namespace quiz
