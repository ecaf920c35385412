#pragma once
// Lays out, at start, every active button under this object (itself included),
// with or without a content-size fitter, so their first frame shows them as
// the layout will leave them.
#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace quiz {

class ForceUpdateButtonWidths : public engine::Component {
  public:
    void Start() override { UpdateButtonWidths(); }
    void UpdateButtonWidths();

    static void Describe(engine::Fields&) {}
};

}  // namespace quiz
