#pragma once
// A button whose width follows its text (a content-size fitter on it): a new
// text set through UpdateTextAndResize shows at the right width on its first
// frame, not one frame later.
#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/layout_group.h"

namespace quiz {

class ButtonSizeAdjuster : public engine::Component {
  public:
    engine::Ref<engine::ContentSizeFitter> contentSizeFitter;

    void Awake() override;
    void UpdateTextAndResize(const std::string& newText);

    static void Describe(engine::Fields&) {}
};

}  // namespace quiz
