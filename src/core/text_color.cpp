/*
 * Passes a theme colour to the base class, then to any Text on the same object.
 */
#include "core/text_color.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"

namespace quiz {

ENGINE_COMPONENT(TextColor);

void TextColor::SetColor(engine::Color value) {
    BaseThemeColor::SetColor(value);
    if (auto* o = GetComponent<engine::Text>()) o->SetColor(value);
}

}  // namespace quiz
