#pragma once
// On each answer button: flies coin icons from the button after a right pick.
// The collector animation comes with the presentation helpers; until it is in
// the scene the call is a no-op.
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"

namespace quiz {

class AnswerBoxHelper : public engine::Component {
  public:
    engine::Ref<engine::GameObject> _collectorCanvas;
    engine::Ref<engine::GameObject> _source;
    static inline engine::Ref<AnswerBoxHelper> instance;

    void Awake() override { instance = this; }
    void OnCollectButtonClick();
    // How many coin icons the last call asked for (0 when none flew).
    int lastCoinCount = 0;

    static void Describe(engine::Fields& f);
};

}  // namespace quiz
