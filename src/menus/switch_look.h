#pragma once
// Draws an on/off switch from its toggle's state: the knob slides to the right
// and the track turns the "on" colour while the switch is on.
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace quiz {

class SwitchLook : public engine::Component {
public:
    engine::Ref<engine::GameObject> knob;
    engine::Color onColor{0.1176f, 0.4902f, 0.3098f, 1};
    engine::Color offColor{0.835f, 0.859f, 0.898f, 1};
    float travel = 40;

    void LateUpdate() override;
    static void Describe(engine::Fields& f);
};

}  // namespace quiz
