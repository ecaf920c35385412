#pragma once
#include "engine/core/fields.h"
#include "engine/ui/graphic.h"

namespace engine {

// A graphic with no geometry: it draws nothing but takes pointer hits over its
// rect, so an invisible zone can catch taps (a larger tap area, a blocker).
class EmptyGraphic : public Graphic {
  public:
    void Draw(DrawList&, float) override {}
    static void Describe(Fields& f) { DescribeGraphic(f); }
};

}  // namespace engine
