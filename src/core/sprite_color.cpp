/*
 * Passes a theme colour to the base class, then to the Image on the same object, if present.
 */
#include "core/sprite_color.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"

namespace quiz {

ENGINE_COMPONENT(SpriteColor);

void SpriteColor::SetColor(engine::Color value) {
    BaseThemeColor::SetColor(value);
    if (auto* o = GetComponent<engine::Image>()) o->SetColor(value);
}

}  // namespace quiz
