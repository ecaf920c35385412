/*
 * Forces an immediate layout of the buttons that carry a ContentSizeFitter, instead of leaving it
 * to a later layout pass; buttons without one keep their width.
 */
#include "presentation/auto_resize_button_width.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_group.h"

namespace quiz {

void AutoResizeButtonWidth::AdjustButtonWidths() {
    for (engine::Button* button : gameObject()->GetComponentsInChildren<engine::Button>())
        if (button->GetComponent<engine::ContentSizeFitter>())
            engine::LayoutRebuilder::ForceRebuildLayoutImmediate(button->rectTransform());
}

ENGINE_COMPONENT(AutoResizeButtonWidth);

}  // namespace quiz
