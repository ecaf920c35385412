#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "engine/core/result.h"

namespace engine {

class GameObject;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, OutBack, Step };
float ApplyEase(Ease ease, float t);
// "linear", "easeIn", "easeOut", "easeInOut", "inCubic", "outCubic", "inOutCubic", "outBack", "step"
std::optional<Ease> EaseFromName(const std::string& name);

// What a curve drives on the object at `path` (relative to the animated object).
enum class AnimatedProperty {
    Alpha,     // the canvas group's alpha if there is one, else the graphic's colour alpha
    Color,     // the graphic's colour (r, g, b, a)
    Position,  // anchored position for rect objects, local position otherwise (x, y)
    Scale,     // local scale (x, y[, z]); one value scales uniformly
    Rotation,  // z rotation in degrees
    Active,    // the object's active flag (> 0.5 is active), stepped
};

struct Keyframe {
    float time = 0;
    float value[4] = {0, 0, 0, 0};
};

struct AnimationCurve {
    std::string path;  // "" is the animated object itself
    AnimatedProperty property = AnimatedProperty::Alpha;
    Ease ease = Ease::Linear;  // between each pair of keys
    std::vector<Keyframe> keys;  // sorted by time
    int Components() const;
    // The value at time t, clamped to the first and last keys.
    void Evaluate(float t, float out[4]) const;
};

// A named set of curves. JSON:
//   {"name": "FadeIn", "length": 0.3, "loop": false,
//    "curves": [{"path": "", "property": "alpha", "ease": "easeOut",
//                "keys": [[0, 0], [0.3, 1]]}]}
// A key is [time, v...] with as many values as the property takes (colour 4,
// position 2, scale 1-3, others 1). length defaults to the last key's time.
class AnimationClip {
public:
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<AnimationCurve> curves;

    static Result<std::shared_ptr<AnimationClip>> FromJson(const std::string& json, const std::string& file = "");
    // Parses a parsed JSON object (kept opaque to spare the header).
    static Result<std::shared_ptr<AnimationClip>> FromValue(const void* orderedJson, const std::string& file);

    // Applies the clip at `time` (seconds; wrapped for looping clips, clamped
    // otherwise) to root's tree, blended over the current values by weight.
    void Sample(GameObject* root, float time, float weight = 1) const;
};

// In a prefab a clip field holds a clip object inline or a resource path ("anim/FadeIn").
template <>
struct FieldType<std::shared_ptr<AnimationClip>> {
    static void Read(const FieldValue& v, std::shared_ptr<AnimationClip>& out, FieldReader& r);
};

}  // namespace engine
