/*
 * Registers the component that catches pointer hits without drawing anything.
 */
#include "engine/ui/empty_graphic.h"

#include "engine/core/component_registry.h"

namespace engine {
ENGINE_COMPONENT(EmptyGraphic);
}  // namespace engine
