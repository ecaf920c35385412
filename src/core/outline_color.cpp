/*
 * Passes a theme colour to the base class first, then to the object's Outline component if it has
 * one.
 */
#include "core/outline_color.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/outline.h"

namespace quiz {

ENGINE_COMPONENT(OutlineColor);

void OutlineColor::SetColor(engine::Color value) {
    BaseThemeColor::SetColor(value);
    if (auto* o = GetComponent<engine::Outline>()) o->effectColor = value;
}

}  // namespace quiz
