/*
 * Evaluates a curve by finding the pair of keys around a time and easing between their values, and
 * reads such curves from JSON. Read fills a local curve and hands it over only after its checks
 * pass, so a failed read leaves the caller's curve as it was. The time order it enforces is what
 * the search in Evaluate relies on.
 */
#include "presentation/easing_curve.h"

#include <nlohmann/json.hpp>

namespace Brightfold {

float EasingCurve::Evaluate(float t) const {
    if (keys.empty()) return t;
    if (t <= keys.front().x) return keys.front().y;
    if (t >= keys.back().x) return keys.back().y;
    for (size_t i = 1; i < keys.size(); ++i) {
        const engine::Vec2 a = keys[i - 1], b = keys[i];
        if (t > b.x) continue;
        const float span = b.x - a.x;
        const float local = span > 0 ? (t - a.x) / span : 1.f;
        // With linear easing, keys (0, 0) and (2, 10) at t = 0.5 give local 0.25 and a result of
        // 2.5.
        return a.y + (b.y - a.y) * engine::ApplyEase(ease, local);
    }
    return keys.back().y;
}

}  // namespace Brightfold

void engine::FieldType<Brightfold::EasingCurve>::Read(const FieldValue& v, Brightfold::EasingCurve& out,
                                                      FieldReader& r) {
    const auto& j = v.raw();
    if (!j.is_object()) {
        r.Fail("expected a curve {\"ease\", \"keys\"}, found " + v.Dump());
        return;
    }
    Brightfold::EasingCurve curve;
    if (auto it = j.find("ease"); it != j.end()) {
        auto ease = it->is_string() ? engine::EaseFromName(it->get<std::string>()) : std::nullopt;
        if (!ease) {
            r.Fail("unknown ease " + it->dump());
            return;
        }
        curve.ease = *ease;
    }
    if (auto it = j.find("keys"); it != j.end() && it->is_array()) {
        for (const auto& key : *it) {
            if (!key.is_array() || key.size() != 2 || !key[0].is_number() || !key[1].is_number()) {
                r.Fail("a curve key is [time, value], found " + key.dump());
                return;
            }
            const engine::Vec2 k{key[0].get<float>(), key[1].get<float>()};
            // Equal times pass, so two keys at one time can make a jump in value.
            if (!curve.keys.empty() && k.x < curve.keys.back().x) {
                r.Fail("curve keys must be in time order");
                return;
            }
            curve.keys.push_back(k);
        }
    }
    out = std::move(curve);
}
