#pragma once
// Holds the answer buttons of a multiple-choice question. Each entry of
// `buttons` is the label "a_text" of one button (the button is its parent);
// `images` are the flag slots of the same buttons, used by the Country mode.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace quiz {

class ChoseAnAnswerBox : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Text>> buttons;
    std::vector<engine::Ref<engine::GameObject>> images;

    static void Describe(engine::Fields& f);
};

}  // namespace quiz
