/*
 * Turns clip JSON into keyframe curves and applies them to a tree of objects. Parsing rejects
 * wrong shapes, unknown names and short keys, then pads and sorts the keys, so that evaluating a
 * curve can rely on time order and four filled values. Sampling wraps or clamps the time,
 * evaluates each curve and blends the result into whatever the target holds at that moment.
 * Nothing is remembered between samples: playing position and weight come from the caller.
 */
#include "engine/anim/animation_clip.h"


#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/anim/motion.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace engine {

// Clamping first lets callers pass a progress beyond the end: 1.07 gives the same result as 1.
// Each ease starts at 0 and ends at 1, which the tweens rely on to land on their target.
float ApplyEase(Ease ease, float t) {
    t = Clamp01(t);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        // The two halves meet at 0.5: progress 0.25 gives 0.125 and 0.75 gives 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - (1 - t) * (1 - t) * (1 - t);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
        // Overshoots before settling, so results can exceed 1: at 0.5 it is 1 - 0.338 + 0.425,
        // about 1.088.
        case Ease::OutBack: {
            constexpr float c1 = 1.70158f, c3 = c1 + 1;
            return 1 + c3 * std::pow(t - 1, 3.f) + c1 * std::pow(t - 1, 2.f);
        }
        // Holds the earlier key's value for the whole span and switches only when the next key is
        // reached.
        case Ease::Step: return t < 1 ? 0.f : 1.f;
    }
    return t;
}

// The match is exact, including case; an unknown name gives no value, which the clip parser turns
// into an error.
std::optional<Ease> EaseFromName(const std::string& n) {
    static const std::pair<const char*, Ease> names[] = {
        {"linear", Ease::Linear},       {"easeIn", Ease::InQuad},        {"easeOut", Ease::OutQuad},
        {"easeInOut", Ease::InOutQuad}, {"inCubic", Ease::InCubic},      {"outCubic", Ease::OutCubic},
        {"inOutCubic", Ease::InOutCubic}, {"outBack", Ease::OutBack},    {"step", Ease::Step}};
    for (auto& [k, e] : names)
        if (n == k) return e;
    return std::nullopt;
}

int AnimationCurve::Components() const {
    switch (property) {
        case AnimatedProperty::Color: return 4;
        case AnimatedProperty::Position: return 2;
        // Parsed scale keys are widened to x, y and z even when the file gives one or two values.
        case AnimatedProperty::Scale: return keys.empty() ? 1 : 3;
        default: return 1;
    }
}

// The output is zeroed first, so a curve without keys yields zeros. Between keys, progress is
// measured within the surrounding pair: with keys (0, 0) and (0.3, 1) at time 0.15, it is 0.5,
// which linear leaves at 0.5 and easeOut raises to 0.75.
void AnimationCurve::Evaluate(float t, float out[4]) const {
    for (int i = 0; i < 4; ++i) out[i] = 0;
    if (keys.empty()) return;
    const Keyframe* a = &keys.front();
    const Keyframe* b = a;
    if (t <= keys.front().time) {
        b = a;
    } else if (t >= keys.back().time) {
        a = b = &keys.back();
    } else {
        for (size_t i = 1; i < keys.size(); ++i) {
            // The strict comparison picks the last of several inner keys sharing a time, so two
            // keys at 0.5 make a jump there.
            if (t < keys[i].time) {
                a = &keys[i - 1];
                b = &keys[i];
                break;
            }
        }
    }
    const float span = b->time - a->time;
    // Outside the keys both pointers are the same key and the span is 0; this avoids dividing by
    // it and returns that key's value.
    const float k = span > 0 ? ApplyEase(ease, (t - a->time) / span) : 1.f;
    for (int i = 0; i < 4; ++i) out[i] = a->value[i] + (b->value[i] - a->value[i]) * k;
}

namespace {
using Json = nlohmann::ordered_json;

std::optional<AnimatedProperty> PropertyFromName(const std::string& n) {
    if (n == "alpha") return AnimatedProperty::Alpha;
    if (n == "color") return AnimatedProperty::Color;
    if (n == "position") return AnimatedProperty::Position;
    if (n == "scale") return AnimatedProperty::Scale;
    if (n == "rotation") return AnimatedProperty::Rotation;
    if (n == "active") return AnimatedProperty::Active;
    return std::nullopt;
}

Result<std::shared_ptr<AnimationClip>> Fail(const std::string& file, const std::string& what) {
    return Result<std::shared_ptr<AnimationClip>>::Fail((file.empty() ? std::string("clip") : file) + ": " + what);
}

Graphic* FirstGraphic(GameObject* o) { return o->GetComponent<Graphic>(); }

// At full weight the target is returned as it is, so no rounding from the blend is left in the
// final value.
float Mix(float from, float to, float w) { return w >= 1 ? to : from + (to - from) * w; }
}  // namespace

Result<std::shared_ptr<AnimationClip>> AnimationClip::FromJson(const std::string& json, const std::string& file) {
    // The third argument turns parse exceptions off; bad text comes back as a discarded value
    // instead.
    Json j = Json::parse(json, nullptr, false);
    if (j.is_discarded()) return Fail(file, "not JSON");
    return FromValue(&j, file);
}

Result<std::shared_ptr<AnimationClip>> AnimationClip::FromValue(const void* value, const std::string& file) {
    // The cast is unchecked: the pointer must be to an ordered_json, the type FromJson passes.
    const Json& j = *static_cast<const Json*>(value);
    if (!j.is_object()) return Fail(file, "a clip is an object");
    auto clip = std::make_shared<AnimationClip>();
    clip->name = j.value("name", std::string());
    clip->loop = j.value("loop", false);
    // The latest key time over all the curves, used as the length when the file gives none.
    float last = 0;
    if (auto it = j.find("curves"); it != j.end()) {
        if (!it->is_array()) return Fail(file, "\"curves\" is a list");
        for (const Json& c : *it) {
            if (!c.is_object()) return Fail(file, "a curve is an object");
            AnimationCurve curve;
            curve.path = c.value("path", std::string());
            const std::string prop = c.value("property", std::string());
            auto p = PropertyFromName(prop);
            if (!p) return Fail(file, "unknown property \"" + prop + "\"");
            curve.property = *p;
            const std::string easeName = c.value("ease", std::string("linear"));
            auto e = EaseFromName(easeName);
            if (!e) return Fail(file, "unknown ease \"" + easeName + "\"");
            // An on/off flag has nothing in between, so the named ease is replaced, though an
            // unknown name has already been refused.
            curve.ease = curve.property == AnimatedProperty::Active ? Ease::Step : *e;
            auto keys = c.find("keys");
            if (keys == c.end() || !keys->is_array() || keys->empty()) return Fail(file, "a curve needs keys");
            int width = -1;
            for (const Json& k : *keys) {
                // One time and one to four values, the most a keyframe can hold.
                if (!k.is_array() || k.size() < 2 || k.size() > 5) return Fail(file, "a key is [time, values...]");
                for (const Json& x : k)
                    if (!x.is_number() && !x.is_boolean()) return Fail(file, "key values are numbers");
                Keyframe kf;
                kf.time = k[0].get<float>();
                const int n = static_cast<int>(k.size()) - 1;
                if (width >= 0 && n != width) return Fail(file, "keys of one curve have the same number of values");
                width = n;
                for (int i = 0; i < n; ++i) kf.value[i] = k[i + 1].is_boolean() ? (k[i + 1].get<bool>() ? 1.f : 0.f) : k[i + 1].get<float>();
                // Padding makes short keys complete: scale [0, 2] becomes 2, 2, 2, two scale
                // values get z 1, and a colour without alpha is opaque.
                if (curve.property == AnimatedProperty::Scale && n == 1) kf.value[1] = kf.value[2] = kf.value[0];
                if (curve.property == AnimatedProperty::Scale && n == 2) kf.value[2] = 1;
                if (curve.property == AnimatedProperty::Color && n == 3) kf.value[3] = 1;
                curve.keys.push_back(kf);
            }
            // This is a minimum; surplus values are accepted and have no effect on the property.
            const int need = curve.property == AnimatedProperty::Color ? 3 : curve.property == AnimatedProperty::Position ? 2 : 1;
            if (width < need) return Fail(file, "property \"" + prop + "\" needs " + std::to_string(need) + " values per key");
            // Keys may be listed in any order. The stable sort keeps keys of equal time in file
            // order, which decides the direction of a jump.
            std::stable_sort(curve.keys.begin(), curve.keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
            last = std::max(last, curve.keys.back().time);
            clip->curves.push_back(std::move(curve));
        }
    }
    // A given length wins over the keys: a shorter one cuts the curves off, a longer one holds
    // their last values.
    clip->length = j.value("length", last);
    if (clip->length < 0) return Fail(file, "length is negative");
    return Result<std::shared_ptr<AnimationClip>>::Ok(clip);
}

// With a weight below 1 the blend starts from the current values, so the result depends on what
// was applied before: alpha 0.2 towards 1 at weight 0.5 gives 0.6.
void AnimationClip::Sample(GameObject* root, float time, float weight) const {
    if (!root || !root->IsAlive()) return;
    float t = time;
    if (loop && length > 0) {
        // fmod keeps the sign of the time, hence the correction: with length 2, time 5 becomes 1
        // and -0.5 becomes 1.5. A time equal to the length wraps to 0.
        t = std::fmod(time, length);
        if (t < 0) t += length;
    } else {
        t = Clamp(time, 0.f, length);
    }
    weight = Clamp01(weight);
    for (const AnimationCurve& c : curves) {
        GameObject* target = c.path.empty() ? root : root->Find(c.path);
        // A path that finds nothing skips only its own curve; the others still apply.
        if (!target || !target->IsAlive()) continue;
        float v[4];
        const bool moves = c.property == AnimatedProperty::Position || c.property == AnimatedProperty::Scale ||
                           c.property == AnimatedProperty::Rotation;
        // Calm motion swaps the time for moving properties alone, so a fade in the same clip still
        // runs on the real time.
        c.Evaluate(moves && Motion::Reduced() ? (loop ? 0.f : length) : t, v);
        switch (c.property) {
            case AnimatedProperty::Alpha: {
                if (auto* g = target->GetComponent<CanvasGroup>()) {
                    g->SetAlpha(Mix(g->alpha(), v[0], weight));
                } else if (Graphic* gr = FirstGraphic(target)) {
                    Color col = gr->color();
                    col.a = Mix(col.a, v[0], weight);
                    gr->SetColor(col);
                }
                break;
            }
            case AnimatedProperty::Color:
                if (Graphic* gr = FirstGraphic(target)) {
                    const Color cur = gr->color();
                    gr->SetColor({Mix(cur.r, v[0], weight), Mix(cur.g, v[1], weight), Mix(cur.b, v[2], weight),
                                  Mix(cur.a, v[3], weight)});
                }
                break;
            case AnimatedProperty::Position:
                if (RectTransform* rt = target->rectTransform()) {
                    const Vec2 p = rt->anchoredPosition();
                    rt->SetAnchoredPosition({Mix(p.x, v[0], weight), Mix(p.y, v[1], weight)});
                } else {
                    const Vec3 p = target->transform().localPosition();
                    // Position curves carry only x and y, so the object's own z is kept.
                    target->transform().SetLocalPosition({Mix(p.x, v[0], weight), Mix(p.y, v[1], weight), p.z});
                }
                break;
            case AnimatedProperty::Scale: {
                const Vec3 s = target->transform().localScale();
                target->transform().SetLocalScale({Mix(s.x, v[0], weight), Mix(s.y, v[1], weight), Mix(s.z, v[2], weight)});
                break;
            }
            case AnimatedProperty::Rotation:
                // Degrees are blended as plain numbers, not along the shorter way round: from 350
                // to 10 at half weight gives 180.
                target->transform().SetLocalRotation(Mix(target->transform().localRotation(), v[0], weight));
                break;
            case AnimatedProperty::Active:
                // A flag cannot be blended, so it changes only from half weight up, and SetActive
                // is called only when the state differs.
                if (weight >= 0.5f && target->activeSelf() != (v[0] > 0.5f)) target->SetActive(v[0] > 0.5f);
                break;
        }
    }
}

}  // namespace engine
