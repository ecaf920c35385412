/*
 * Runs timed changes on objects from one shared list. Starting a tween only queues it; the tick
 * counts down its delay, reads the start value, then feeds eased progress to its step until the
 * duration is over. Each kind of tween supplies a function that captures the start and returns the
 * step, so the tick knows nothing of positions or colours. Finished and killed tweens are marked
 * dead and erased at the end of a tick, because steps and callbacks may change the list meanwhile.
 */
#include "engine/anim/tween.h"

#include "engine/core/engine_loop.h"

#include <algorithm>
#include <vector>

#include "engine/anim/motion.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace engine {
namespace {

struct Running {
    Tween::Id id;
    // Tested on every tick; once the object is gone the tween ends without calling onComplete.
    Ref<GameObject> target;
    float duration, elapsed = 0, delay;
    Ease ease;
    bool unscaled;
    // Called once the delay is over: reads the start values and returns the step.
    std::function<std::function<void(float)>(GameObject*)> begin;
    // Empty until the delay is over, which also tells whether the start values have been read.
    std::function<void(float)> step;
    std::function<void()> onComplete;
    bool dead = false;
};

struct TweenState {
    std::vector<Running> list;
    Tween::Id next = 1;
};
TweenState& S() {
    static TweenState s;
    return s;
}

// Negative durations and delays count as 0. Nothing touches the target here, so even a tween of no
// duration takes effect only at a tick.
Tween::Id Add(GameObject* target, float duration, TweenOptions o,
              std::function<std::function<void(float)>(GameObject*)> begin) {
    auto& s = S();
    Running r{s.next++, target, std::max(0.f, duration), 0, std::max(0.f, o.delay), o.ease, o.unscaled,
              std::move(begin), nullptr, std::move(o.onComplete)};
    s.list.push_back(std::move(r));
    return s.list.back().id;
}

// Reads from the same place SetAlpha writes to, the canvas group before the graphic, so a fade
// starts from the value it will change. With neither, it reports 1.
float AlphaOf(GameObject* g) {
    if (auto* cg = g->GetComponent<CanvasGroup>()) return cg->alpha();
    if (auto* gr = g->GetComponent<Graphic>()) return gr->color().a;
    return 1;
}
void SetAlpha(GameObject* g, float a) {
    if (auto* cg = g->GetComponent<CanvasGroup>()) {
        cg->SetAlpha(a);
    } else if (auto* gr = g->GetComponent<Graphic>()) {
        Color c = gr->color();
        c.a = a;
        gr->SetColor(c);
    }
}

}  // namespace

// Calm motion makes the duration 0: the object arrives in one step, but the delay and onComplete
// still apply. The step keeps a plain pointer, so it may run only after the target has been found
// alive.
Tween::Id Tween::MoveTo(GameObject* target, Vec3 to, float duration, Options o) {
    return Add(target, Motion::Reduced() ? 0.f : duration, std::move(o), [to](GameObject* g) {
        const Vec3 from = g->transform().position();
        return std::function<void(float)>([g, from, to](float t) {
            g->transform().SetPosition(from + (to - from) * t);
        });
    });
}

Tween::Id Tween::MoveAnchoredTo(GameObject* target, Vec2 to, float duration, Options o) {
    return Add(target, Motion::Reduced() ? 0.f : duration, std::move(o), [to](GameObject* g) {
        RectTransform* rt = g->rectTransform();
        const Vec2 from = rt ? rt->anchoredPosition() : Vec2{};
        return std::function<void(float)>([g, from, to](float t) {
            if (RectTransform* r = g->rectTransform()) r->SetAnchoredPosition(from + (to - from) * t);
        });
    });
}

Tween::Id Tween::ScaleTo(GameObject* target, Vec3 to, float duration, Options o) {
    return Add(target, Motion::Reduced() ? 0.f : duration, std::move(o), [to](GameObject* g) {
        const Vec3 from = g->transform().localScale();
        return std::function<void(float)>([g, from, to](float t) { g->transform().SetLocalScale(from + (to - from) * t); });
    });
}

Tween::Id Tween::RotateTo(GameObject* target, float to, float duration, Options o) {
    return Add(target, Motion::Reduced() ? 0.f : duration, std::move(o), [to](GameObject* g) {
        const float from = g->transform().localRotation();
        return std::function<void(float)>([g, from, to](float t) { g->transform().SetLocalRotation(from + (to - from) * t); });
    });
}

// Fades and colour changes keep their duration under calm motion, as nothing moves.
Tween::Id Tween::FadeTo(GameObject* target, float to, float duration, Options o) {
    return Add(target, duration, std::move(o), [to](GameObject* g) {
        const float from = AlphaOf(g);
        return std::function<void(float)>([g, from, to](float t) { SetAlpha(g, from + (to - from) * t); });
    });
}

Tween::Id Tween::ColorTo(GameObject* target, Color to, float duration, Options o) {
    return Add(target, duration, std::move(o), [to](GameObject* g) {
        auto* gr = g->GetComponent<Graphic>();
        // Without a graphic the start equals the goal, so one added during the tween takes the
        // final colour at once.
        const Color from = gr ? gr->color() : to;
        return std::function<void(float)>([g, from, to](float t) {
            if (auto* x = g->GetComponent<Graphic>()) {
                x->SetColor({from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                             from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t});
            }
        });
    });
}

// The function receives eased progress, which outBack can push above 1, and calm motion does not
// shorten it.
Tween::Id Tween::Custom(GameObject* target, float duration, std::function<void(float)> fn, Options o) {
    return Add(target, duration, std::move(o), [fn = std::move(fn)](GameObject*) { return fn; });
}

// With complete set, the tween jumps to its end and reports completion, even if its delay was
// still running; otherwise it stops where it is and onComplete is not called.
void Tween::Kill(Id id, bool complete) {
    for (auto& r : S().list) {
        if (r.id != id || r.dead) continue;
        r.dead = true;
        if (complete && r.target) {
            // A tween that never ticked has no step yet, so it is made now.
            if (!r.step) r.step = r.begin(r.target.get());
            r.step(1);
            if (r.onComplete) r.onComplete();
        }
    }
}

// The tweens stop where they are, without onComplete.
void Tween::KillAll(GameObject* target) {
    for (auto& r : S().list)
        if (r.target.get() == target) r.dead = true;
}

// A tween still waiting out its delay counts as active.
bool Tween::IsActive(Id id) {
    for (const auto& r : S().list)
        if (r.id == id) return !r.dead && r.target;
    return false;
}

int Tween::ActiveCount() {
    int n = 0;
    for (const auto& r : S().list) n += (!r.dead && r.target) ? 1 : 0;
    return n;
}

void Tween::TickAll() {
    auto& s = S();
    if (!s.list.empty()) EngineLoop::KeepAwake();  // a delayed tween shows nothing yet, but will
    // Steps may start or kill tweens: go by index over the ones present now.
    const size_t n = s.list.size();
    // The first bound leaves tweens added during this tick for the next one; the second covers a
    // step that calls Clear.
    for (size_t i = 0; i < n && i < s.list.size(); ++i) {
        if (s.list[i].dead) continue;
        GameObject* g = s.list[i].target.get();
        if (!g) {
            s.list[i].dead = true;  // the target is gone, and the tween with it
            continue;
        }
        const float dt = s.list[i].unscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
        if (s.list[i].delay > 0) {
            // A delay of 0.05 with ticks of 0.02 ends on the third tick, whose full delta then
            // counts as elapsed time.
            s.list[i].delay -= dt;
            if (s.list[i].delay > 0) continue;
        }
        // Reading the start this late lets a delayed tween continue from wherever an earlier one
        // left the object.
        if (!s.list[i].step) s.list[i].step = s.list[i].begin(g);
        s.list[i].elapsed += dt;
        // Progress may pass 1, as 0.32 of 0.3 seconds does; the ease clamps it, so the last step
        // lands on the goal.
        const float raw = s.list[i].duration > 0 ? s.list[i].elapsed / s.list[i].duration : 1.f;
        auto step = s.list[i].step;  // the step may add tweens and move the list
        step(ApplyEase(s.list[i].ease, raw));
        // The step may have cleared the list or killed this very tween, and then onComplete must
        // not run.
        if (i < s.list.size() && raw >= 1 && !s.list[i].dead) {
            // Marked before the callback, so IsActive is already false inside it. The callback is
            // copied because it may add tweens and move the list.
            s.list[i].dead = true;
            auto done = s.list[i].onComplete;
            if (done) done();
        }
    }
    std::erase_if(s.list, [](const Running& r) { return r.dead; });
}

// Drops everything without callbacks; the id counter goes on, so old ids are not handed out again.
void Tween::Clear() { S().list.clear(); }

}  // namespace engine
