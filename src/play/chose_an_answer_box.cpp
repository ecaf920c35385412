/*
 * Gives the scene its slots for answer labels and pictures and has no behaviour of its own.
 */
#include "play/chose_an_answer_box.h"

#include "engine/core/component_registry.h"

namespace quiz {

void ChoseAnAnswerBox::Describe(engine::Fields& f) {
    f.Field("buttons", &ChoseAnAnswerBox::buttons);
    f.Field("images", &ChoseAnAnswerBox::images);
}

ENGINE_COMPONENT(ChoseAnAnswerBox);

}  // namespace quiz
