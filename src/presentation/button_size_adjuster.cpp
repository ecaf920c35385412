/*
 * Sets the text of a label found under the button; with no label it returns without a layout pass.
 */
#include "presentation/button_size_adjuster.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"

namespace quiz {

void ButtonSizeAdjuster::Awake() { contentSizeFitter = GetComponent<engine::ContentSizeFitter>(); }

void ButtonSizeAdjuster::UpdateTextAndResize(const std::string& newText) {
    auto* text = GetComponentInChildren<engine::Text>(true);
    if (!text) return;
    text->SetText(newText);
    // Has to follow SetText, or the layout would measure the old text.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rectTransform());
}

ENGINE_COMPONENT(ButtonSizeAdjuster);

}  // namespace quiz
