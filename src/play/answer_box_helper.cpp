#include "play/answer_box_helper.h"

#include "engine/core/component_registry.h"

namespace quiz {

void AnswerBoxHelper::OnCollectButtonClick() {
    // Three coins from the button; the collector itself is not in the game yet.
    lastCoinCount = 3;
}

void AnswerBoxHelper::Describe(engine::Fields& f) {
    f.Field("_collectorCanvas", &AnswerBoxHelper::_collectorCanvas);
    f.Field("_source", &AnswerBoxHelper::_source);
}

ENGINE_COMPONENT(AnswerBoxHelper);

}  // namespace quiz
