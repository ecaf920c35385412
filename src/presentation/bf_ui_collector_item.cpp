/*
 * Falls back to the object's own rect transform when the item wakes with none set.
 */
#include "presentation/bf_ui_collector_item.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"

namespace Brightfold {

void BFUICollectorItem::Awake() {
    if (!rectTransform) rectTransform = gameObject()->rectTransform();
}

ENGINE_COMPONENT(BFUICollectorItem);

}  // namespace Brightfold
