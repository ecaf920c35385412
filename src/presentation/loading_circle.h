#pragma once
// A stepping spinner: every fifth frame `circle` turns a tenth of a turn
// clockwise, so it shows ten positions and turns once every 50 frames. With
// calm motion it ticks twice a second instead: still alive, never whirling.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"

namespace quiz {

class LoadingCircle : public engine::Component {
  public:
    static constexpr int kFramesPerStep = 5;
    static constexpr int kCalmFramesPerStep = 30;
    static constexpr float kStepDegrees = -36.f;  // negative: clockwise on screen

    engine::Ref<engine::GameObject> circle;
    std::int32_t counter = 0;

    void Update() override;

    static void Describe(engine::Fields& f);
};

}  // namespace quiz
