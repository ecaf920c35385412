#pragma once
// Desktop keys over the touch UI: Tab / Shift+Tab bring up and move a visible
// focus between the controls a tap could reach now (active, interactable, not
// covered by a popup), and the arrow keys move it once it shows; Enter or Space
// presses the focused one,
// or, with nothing focused, the one marked submitOnEnter. A pointer press hides
// the focus again. Runs in the input phase after the input of the frame is in.
#include "engine/core/math.h"

namespace engine {

class GameObject;
class Selectable;
class DrawList;

class KeyboardNavigation {
public:
    static void Update();
    // The focused control while the focus is shown, else null.
    static Selectable* focused();
    static void SetFocus(Selectable* control);
    static void Hide();
    // Draws the focus ring over the frame.
    static void DrawFocus(DrawList& out);
    // Whether a tap at the control's centre would land on it (nothing covers it).
    static bool Reachable(const Selectable& control);
};

}  // namespace engine
