#pragma once
// Sizes a background image (a badge, a speech bubble) and its text to the
// length of the text, and follows the text while it changes. Once the text has
// stayed the same for stableDuration seconds it stops looking; Refresh() starts
// it again after a later change.
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace quiz {

class ResizeImageToText : public engine::Component {
  public:
    float charWidth = 25;
    float padding = 40;
    float stableDuration = 0.2f;
    engine::Ref<engine::Image> targetImage;
    engine::Ref<engine::Text> childText;
    engine::Ref<engine::GameObject> imageRect;  // the object whose rect is resized

    void Awake() override;
    void Start() override;
    void Refresh();
    void UpdateSizes();
    // Whether the text is still being followed.
    bool monitoring() const { return monitoring_; }

    static void Describe(engine::Fields& f);

  private:
    engine::Routine MonitorTextChanges();

    engine::RoutineHandle routine_{};
    bool monitoring_ = false;
};

}  // namespace quiz
