#pragma once
#include <cstdint>
#include <functional>

#include "engine/anim/animation_clip.h"
#include "engine/core/math.h"

namespace engine {

class GameObject;

struct TweenOptions {
    float delay = 0;
    Ease ease = Ease::Linear;
    bool unscaled = false;
    std::function<void()> onComplete;
};

// Moves started from code. A tween is bound to its target by handle: once the
// target is destroyed the tween is dropped without touching it. Runs in the
// animation phase on scaled time (unscaled when asked).
class Tween {
public:
    using Id = std::uint64_t;
    using Options = TweenOptions;

    // World position for plain objects, anchored position for rect objects when anchored is set.
    static Id MoveTo(GameObject* target, Vec3 worldPosition, float duration, Options o = {});
    static Id MoveAnchoredTo(GameObject* target, Vec2 anchoredPosition, float duration, Options o = {});
    static Id ScaleTo(GameObject* target, Vec3 scale, float duration, Options o = {});
    static Id RotateTo(GameObject* target, float degrees, float duration, Options o = {});
    static Id FadeTo(GameObject* target, float alpha, float duration, Options o = {});  // group or graphic alpha
    static Id ColorTo(GameObject* target, Color color, float duration, Options o = {});
    // A custom step: fn(t) with eased t in [0, 1].
    static Id Custom(GameObject* target, float duration, std::function<void(float t)> fn, Options o = {});

    static void Kill(Id id, bool complete = false);
    static void KillAll(GameObject* target);
    static bool IsActive(Id id);
    static int ActiveCount();

    // The animation phase.
    static void TickAll();
    static void Clear();
};

}  // namespace engine
