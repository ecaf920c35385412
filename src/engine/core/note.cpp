/*
 * Registers Note, which Instantiate needs in order to copy it.
 */
#include "engine/core/note.h"

#include "engine/core/component_registry.h"

ENGINE_COMPONENT(engine::Note);
