/*
 * Completes the picture list on waking and passes it to the controller on the same object, which
 * reads it in Start.
 */
#include "pairs/pairs_image.h"

#include "engine/core/component_registry.h"
#include "pairs/pairs_content.h"
#include "pairs/pairs_game_controller.h"

namespace quiz {

void PairsImage::Describe(engine::Fields& f) {
    f.Field("pairsImage", &PairsImage::pairsImage);
    f.Field("region", &PairsImage::region);
}
ENGINE_COMPONENT(PairsImage);

void PairsImage::Awake() {
    if (pairsImage.empty())
        pairsImage = pairs_content::Flags(region.empty() ? pairs_content::ChosenRegion() : region);
    // Replaces the controller's own list, even with an empty one.
    if (auto* game = GetComponent<PairsGameController>()) game->pairsImage = pairsImage;
}

}  // namespace quiz
