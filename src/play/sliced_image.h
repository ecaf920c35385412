#pragma once
// Marks the Image on the same object as 9-sliced. Prefab components use the key
// "type" for their own type name, so the image's draw mode cannot be written
// next to it; this small component sets it when the object wakes.
#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace quiz {

class SlicedImage : public engine::Component {
  public:
    float pixelsPerUnit = 1;

    void Awake() override;
    static void Describe(engine::Fields& f);
};

}  // namespace quiz
