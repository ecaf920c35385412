/*
 * Hands the level's sprites to the picture slots by index and notes for each slot whether it took
 * one.
 */
#include "play/four_images_manager.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"

namespace quiz {

void FourImagesManager::OnStart(const std::vector<std::shared_ptr<engine::Sprite>>& sprites) {
    filled_.assign(images.size(), false);
    for (std::size_t i = 0; i < images.size(); ++i) {
        engine::Image* slot = images[i].get();
        // Sprites past the last slot are ignored; two sprites for four set slots leave filled_ as
        // true, true, false, false.
        if (!slot || i >= sprites.size() || !sprites[i]) continue;
        slot->SetSprite(sprites[i]);
        slot->SetPreserveAspect(true);
        // The slot takes taps of its own (zooming a single picture).
        slot->SetRaycastTarget(true);
        filled_[i] = true;
    }
}

void FourImagesManager::Describe(engine::Fields& f) { f.Field("images", &FourImagesManager::images); }

ENGINE_COMPONENT(FourImagesManager);

}  // namespace quiz
