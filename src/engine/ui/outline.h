#pragma once
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"

namespace engine {

// Draws the text on the same object a second time in `effectColor`, shifted by
// `effectDistance` in each diagonal, behind the letters.
class Outline : public Component {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vec2 effectDistance{2, -2};

    static void Describe(Fields& f);
};

}  // namespace engine
