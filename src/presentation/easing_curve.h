#pragma once
// A curve from keys (time, value) with one easing between each pair of keys,
// clamped to the first and last keys. Templates and caller assets write it as
//   {"ease": "easeInOut", "keys": [[0, 0], [1, 1]]}
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"

namespace Brightfold {

struct EasingCurve {
    engine::Ease ease = engine::Ease::Linear;
    std::vector<engine::Vec2> keys;

    float Evaluate(float t) const;

    static EasingCurve EaseInOut() { return {engine::Ease::InOutQuad, {{0, 0}, {1, 1}}}; }
    static EasingCurve Constant(float value) { return {engine::Ease::Linear, {{0, value}}}; }
};

}  // namespace Brightfold

template <>
struct engine::FieldType<Brightfold::EasingCurve> {
    static void Read(const FieldValue& v, Brightfold::EasingCurve& out, FieldReader& r);
};
