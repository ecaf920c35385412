#pragma once
// Lays out, at start, every active button under this object (itself included)
// that sizes itself to its content, so that buttons whose width follows their
// text show the right width on their first frame.
#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace quiz {

class AutoResizeButtonWidth : public engine::Component {
  public:
    void Start() override { AdjustButtonWidths(); }
    void AdjustButtonWidths();

    static void Describe(engine::Fields&) {}
};

}  // namespace quiz
