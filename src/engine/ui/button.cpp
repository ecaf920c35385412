#include "engine/ui/button.h"

#include "engine/core/component_registry.h"

namespace engine {

void Button::Describe(Fields& f) {
    DescribeSelectable(f);
    f.Field("submitOnEnter", &Button::submitOnEnter);
}
ENGINE_COMPONENT(Button);

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
