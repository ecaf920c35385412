#pragma once
#include <utility>
#include <string>
#include <string_view>
#include <vector>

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
// owner is alive. A missing button (a field the prefab left empty) adds nothing
// and gives 0; otherwise the id onClick.RemoveListener takes.
template <class Owner, class Action>
UIEvent<>::Id OnClick(Button* button, Owner* owner, Action action) {
    return button ? Listen(button->onClick, owner, std::move(action)) : 0;
}

// The key of a button named "<prefix><key>". A button named otherwise is
// logged and gives false, so a mistyped name in a prefab shows up at once.
bool KeyAfterPrefix(const Button& button, std::string_view prefix, std::string& key);

// Wires a row of like buttons named "<prefix><key>" (regions, languages):
// `action(*owner, key)` runs on each click.
template <class Owner, class Action>
void OnClickByName(const std::vector<Ref<Button>>& buttons, std::string_view prefix, Owner* owner, Action action) {
    for (const auto& button : buttons) {
        std::string key;
        if (!button || !KeyAfterPrefix(*button, prefix, key)) continue;
        OnClick(button.get(), owner, [action, key](Owner& o) { action(o, key); });
    }
}

}  // namespace engine
