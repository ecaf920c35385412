/*
 * Registers Outline as a component and lists its colour and shift as fields.
 */
#include "engine/ui/outline.h"

#include "engine/core/component_registry.h"

namespace engine {

void Outline::Describe(Fields& f) {
    f.Field("effectColor", &Outline::effectColor);
    f.Field("effectDistance", &Outline::effectDistance);
}
ENGINE_COMPONENT(Outline);

}  // namespace engine
