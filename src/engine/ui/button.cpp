/*
 * Sends pointer clicks and direct presses through one interactability check before onClick fires,
 * and cuts the key out of an object's name for buttons wired by name.
 */
#include "engine/ui/button.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

void Button::Describe(Fields& f) {
    DescribeSelectable(f);
}
ENGINE_COMPONENT(Button);

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

bool KeyAfterPrefix(const Button& button, std::string_view prefix, std::string& key) {
    const std::string& name = button.gameObject()->name();
    // An empty key is refused too: with the prefix "lang_", "lang_en" gives "en", while "lang_"
    // alone is logged and gives false.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) {
        Log::Warning(button.gameObject()->Path() + " is no " + std::string(prefix) + "<key> button");
        return false;
    }
    key = name.substr(prefix.size());
    return true;
}

}  // namespace engine
