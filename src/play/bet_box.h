#pragma once
// The stake picker shown before a question when bets are on: four amounts
// (labels whose parents are the buttons) and a confirm button.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace quiz {

class BetBox : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Text>> buttons;
    engine::Ref<engine::Button> betBut;

    void Awake() override;
    static void Describe(engine::Fields& f);
};

}  // namespace quiz
