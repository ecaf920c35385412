/*
 * Tells a lit star by comparing the sprite its image shows now with the one at the litSprite path;
 * a missing image or an empty one counts as unlit.
 */
#include "menus/star_lamp.h"

#include "engine/assets/resources.h"
#include "engine/core/component_registry.h"
#include "engine/gfx/sprite.h"
#include "engine/ui/image.h"

namespace quiz {

void StarLamp::Describe(engine::Fields& f) { f.Field("litSprite", &StarLamp::litSprite); }
ENGINE_COMPONENT(StarLamp);

bool StarLamp::IsLit() const {
    auto* image = GetComponent<engine::Image>();
    return image && image->sprite() && image->sprite() == engine::Resources::Load<engine::Sprite>(litSprite);
}

}  // namespace quiz
