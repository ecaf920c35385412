/*
 * Falls back to the object's own rect transform on waking, and logs an error when that is null
 * too, leaving the target running.
 */
#include "presentation/bf_ui_collector_target.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace Brightfold {

void BFUICollectorTarget::Awake() {
    if (!rectTransform) rectTransform = gameObject()->rectTransform();
    if (!rectTransform) engine::Log::Error("rectTransform is not assigned!");
}

ENGINE_COMPONENT(BFUICollectorTarget);

}  // namespace Brightfold
