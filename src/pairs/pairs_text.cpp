/*
 * Settles the list of text pairs in Awake and copies it to the PairsGameController on the same
 * object, if there is one.
 */
#include "pairs/pairs_text.h"

#include "engine/core/component_registry.h"
#include "pairs/pairs_content.h"
#include "pairs/pairs_game_controller.h"

namespace quiz {

void PairsText::Describe(engine::Fields& f) {
    f.Field("pairsText", &PairsText::pairsText);
    f.Field("region", &PairsText::region);
}
ENGINE_COMPONENT(PairsText);

void PairsText::Awake() {
    // Pairs set in the scene win, and region is then not read at all.
    if (pairsText.empty())
        pairsText =
            pairs_content::CapitalPairs(region.empty() ? pairs_content::ChosenRegion() : region);
    if (auto* game = GetComponent<PairsGameController>()) game->pairsText = pairsText;
}

}  // namespace quiz
