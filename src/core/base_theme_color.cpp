/*
 * Applies a palette colour in one coroutine, Initialize, which Start and ChangeColor both launch.
 * It waits for the settings, gets the colour from the static PaletteColor, passes it to the
 * virtual SetColor so that a subclass can forward it, and raises OnColorApplied last. When the
 * lookup fails, the previous colour stays and the event is not raised.
 */
#include "core/base_theme_color.h"

#include "core/game_controller.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"

namespace quiz {

ENGINE_ENUM(ThemeColorEnum, {{"Primary", ThemeColorEnum::Primary},
                             {"Secondary", ThemeColorEnum::Secondary},
                             {"DarkText", ThemeColorEnum::DarkText},
                             {"Neutral", ThemeColorEnum::Neutral},
                             {"LightText", ThemeColorEnum::LightText},
                             {"Normal", ThemeColorEnum::Normal},
                             {"Positive", ThemeColorEnum::Positive},
                             {"Light", ThemeColorEnum::Light},
                             {"Negative", ThemeColorEnum::Negative},
                             {"Decorative", ThemeColorEnum::Decorative},
                             {"LetterButtonText", ThemeColorEnum::LetterButtonText}});

void BaseThemeColor::DescribeBase(engine::Fields& f) {
    f.Field("key", &BaseThemeColor::key);
    f.Field("color", &BaseThemeColor::color);
    f.Field("applyTransparency", &BaseThemeColor::applyTransparency);
}

void BaseThemeColor::Describe(engine::Fields& f) { DescribeBase(f); }
ENGINE_COMPONENT(BaseThemeColor);

engine::Result<engine::Color> BaseThemeColor::PaletteColor(ThemeColorEnum slot, float transparency) {
    GameController* gc = GameController::Instance();
    if (!gc || !gc->IsSettingsReady()) return engine::Result<engine::Color>::Fail("the game settings are not loaded");
    auto found = gc->GetColor(slot);
    if (!found) return engine::Result<engine::Color>::Fail(found.error());
    engine::Color c = *found;
    // With -1 the palette's own alpha stays; 0 is a real override and makes the colour fully
    // transparent.
    if (transparency >= 0) c.a = transparency;
    return engine::Result<engine::Color>::Ok(c);
}

void BaseThemeColor::Start() { StartRoutine(Initialize()); }

void BaseThemeColor::ChangeColor(ThemeColorEnum newKey) {
    key = newKey;
    // On an inactive object only key changes; no routine starts and the shown colour stays.
    if (gameObject()->activeInHierarchy()) StartRoutine(Initialize());
}

engine::Routine BaseThemeColor::Initialize() {
    if (!GameController::Instance()) co_return;
    // The wait also ends when the controller disappears; PaletteColor then fails and nothing is
    // applied.
    engine::WaitUntil ready([] {
        GameController* gc = GameController::Instance();
        return !gc || gc->IsSettingsReady();
    });
    co_await ready;
    // key is read after the wait, so a routine started before a ChangeColor applies the newer slot
    // too.
    auto c = PaletteColor(key, applyTransparency);
    if (!c) co_return;  // the controller has logged the missing slot
    SetColor(*c);
    OnColorApplied.Raise();
}

}  // namespace quiz
