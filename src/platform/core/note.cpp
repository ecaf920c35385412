/*
 * Registers the Note component with the engine and does nothing else.
 */
#include "core/note.h"

#include "core/component_registry.h"

ENGINE_COMPONENT(engine::Note);
