#include "menus/ui_controller.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/application.h"
#include "engine/core/component_registry.h"

namespace quiz {

ENGINE_COMPONENT(UIController);

void UIController::ChangeOri(int ori) {
    // On the desktop the window stands in for the device: turning it swaps its sides.
    const int w = engine::Screen::width();
    const int h = engine::Screen::height();
    if (ori == 1 && h > w) engine::Screen::SetSize(h, w);
    if (ori == 2 && w > h) engine::Screen::SetSize(h, w);
}

}  // namespace quiz
