#pragma once
// Holds the answer buttons of a multiple-choice question. Each entry of
// `buttons` is the label "a_text" of one button (the button is its parent);
// `images` are the flag slots of the same buttons, used by the Country mode.
#include <vector>

#include "core/component.h"
#include "core/fields.h"
#include "core/ref.h"
#include "ui/image.h"
#include "ui/text.h"

namespace quiz {

class ChoseAnAnswerBox : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Text>> buttons;
    std::vector<engine::Ref<engine::GameObject>> images;

    static void Describe(engine::Fields& f);
};

}  // namespace quiz
