#include "menus/star_lamp.h"

#include "assets/resources.h"
#include "core/component_registry.h"
#include "gfx/sprite.h"
#include "ui/image.h"

namespace quiz {

void StarLamp::Describe(engine::Fields& f) { f.Field("litSprite", &StarLamp::litSprite); }
ENGINE_COMPONENT(StarLamp);

bool StarLamp::IsLit() const {
    auto* image = GetComponent<engine::Image>();
    return image && image->sprite() && image->sprite() == engine::Resources::Load<engine::Sprite>(litSprite);
}

}  // namespace quiz
