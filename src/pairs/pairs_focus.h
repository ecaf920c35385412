#pragma once
// Keyboard and gamepad focus for the pairs screens: arrows (or WASD) move the
// focus to the nearest usable button in that direction within a screen, Return
// or Space presses the focused one. The cursor follows whatever has focus.
#include <string>

#include "engine/core/math.h"

namespace engine {
class GameObject;
class Button;
}  // namespace engine

namespace quiz::pairs_focus {

// The logical buttons of the mini-game: "Submit", "Cancel", "Horizontal", "Vertical".
bool ButtonDown(const std::string& name);
// The direction pressed this frame (x right, y up), zero when none.
engine::Vec2 AxisDown();
// True when the mouse moved, a mouse button went down or a finger touched.
bool PointerUsed();

// Usable buttons under scope (active, interactable).
bool IsUsable(const engine::GameObject* object);
engine::GameObject* FirstUsable(const engine::GameObject* scope);
// Moves the focus within scope; with nothing focused there, focuses the first usable button.
void Move(const engine::GameObject* scope, engine::Vec2 direction);
// Presses the focused button when it lies within scope and can be used.
bool Submit(const engine::GameObject* scope);
// Arrows and Submit for one screen; true when a key was handled.
bool HandleKeys(const engine::GameObject* scope);

}  // namespace quiz::pairs_focus
