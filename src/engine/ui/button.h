#pragma once
#include "engine/core/ref.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

// onClick runs on a click (press and release on the button without a drag) while interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;
    // Pressed by Enter when no control has the keyboard focus (a popup's main action).
    bool submitOnEnter = false;

    void OnPointerClick(PointerEventData& e) override;
    // What a click does, without the pointer (keyboard, scripts).
    void Press();

    static void Describe(Fields& f);
};

// How a screen wires its buttons: `action(*owner)` runs on each click while the
// owner is alive. A missing button (a field the prefab left empty) adds nothing.
template <class Owner, class Action>
void OnClick(Button* button, Owner* owner, Action action) {
    if (!button) return;
    button->onClick.AddListener([self = Ref<Owner>(owner), action] {
        if (Owner* o = self.get()) action(*o);
    });
}

}  // namespace engine
