/*
 * Rebuilds the layout of the buttons it finds one by one, within the call, so it can be called
 * again after their contents change.
 */
#include "presentation/force_update_button_widths.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_group.h"

namespace quiz {

void ForceUpdateButtonWidths::UpdateButtonWidths() {
    for (engine::Button* button : gameObject()->GetComponentsInChildren<engine::Button>())
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(button->rectTransform());
}

ENGINE_COMPONENT(ForceUpdateButtonWidths);

}  // namespace quiz
