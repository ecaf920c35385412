#pragma once
// Switches the screen between portrait and landscape.
#include "engine/core/component.h"

namespace quiz {

class UIController : public engine::Component {
public:
    // 1: landscape (device turned left), 2: portrait; other values do nothing.
    void ChangeOri(int ori);
};

}  // namespace quiz
