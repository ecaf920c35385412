#pragma once
// The stake picker shown before a question when bets are on: four amounts
// (labels whose parents are the buttons) and a confirm button.
#include <vector>

#include "core/component.h"
#include "core/fields.h"
#include "core/ref.h"
#include "ui/button.h"
#include "ui/text.h"

namespace quiz {

class BetBox : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Text>> buttons;
    engine::Ref<engine::Button> betBut;

    void Awake() override;
    static void Describe(engine::Fields& f);
};

}  // namespace quiz
