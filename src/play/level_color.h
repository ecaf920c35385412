#pragma once
// Colours an image with the question's random colour (the level screen's
// levelColor), optionally brightened, and eases it toward a palette colour (or
// back to the start colour) by a fraction of the remaining difference each frame.
#include "core/records.h"
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"

namespace quiz {

class LevelColor : public engine::Component {
public:
    float applyTransparency = -1.f;
    // Added to red, green and blue when > 0.
    float applyLight = -1.f;
    // A negative slot eases back to the colour set at start.
    ThemeColorEnum transitionTarget = static_cast<ThemeColorEnum>(-1);
    // Fraction of the remaining difference per frame; 0 stops easing.
    float transitionProgress = 0.f;
    engine::Ref<engine::Image> Image;
    engine::Color memoColor;

    void Start() override;
    void Update() override;

    // The start colour rule applied to `level`.
    static engine::Color StartColor(engine::Color level, float transparency, float light);
    // One easing step from `current` toward `goal`.
    static engine::Color Step(engine::Color current, engine::Color goal, float progress);

    static void Describe(engine::Fields& f);
};

}  // namespace quiz
