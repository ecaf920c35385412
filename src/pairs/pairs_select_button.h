#pragma once
// Gives a screen its keyboard and gamepad focus: when the screen opens, the
// focus goes to `selectedButton`; with `forceSelect` the focus comes back
// whenever nothing holds it.
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"

namespace quiz {

class PairsSelectButton : public engine::Component {
  public:
    engine::Ref<engine::GameObject> selectedButton;
    bool forceSelect = false;

    void OnEnable() override;
    void Update() override;

    static void Describe(engine::Fields& f);
};

}  // namespace quiz
