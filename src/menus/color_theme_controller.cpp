/*
 * Keeps the first controller alive across scenes and installs the theme style if nothing has done
 * so yet.
 */
#include "menus/color_theme_controller.h"

#include "presentation/theme_style.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"

namespace quiz {

void ColorThemeController::Describe(engine::Fields& f) { f.Field("mainLogo", &ColorThemeController::mainLogo); }
ENGINE_COMPONENT(ColorThemeController);

void ColorThemeController::Awake() {
    if (instance_ && instance_.get() != this) {
        // The whole game object goes, and returning here keeps instance_ on the first controller
        // and skips the install.
        engine::GameObject::Destroy(gameObject());
        return;
    }
    instance_ = this;
    engine::SceneManager::DontDestroyOnLoad(gameObject());
    if (!ThemeStyle::IsInstalled()) ThemeStyle::Install();
}

}  // namespace quiz
