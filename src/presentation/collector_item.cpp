#include "presentation/collector_item.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace Brightfold {

void CollectorItem::Describe(engine::Fields& f) {
    f.Field("collectAnimationCurve", &CollectorItem::collectAnimationCurve);
}

void CollectorItem::Awake() {
    BFUICollectorItem::Awake();
    _originalScale = transform().localScale();
}

// A pulse cut short by the item going back to the pool must not leave the next
// flight starting at a stray scale.
void CollectorItem::OnDisable() { transform().SetLocalScale(_originalScale); }

void CollectorItem::OnCollectStarted() { StartRoutine(Pulse()); }

engine::Routine CollectorItem::Pulse() {
    constexpr float kPulseSeconds = 1.f;
    float elapsed = 0;
    while (elapsed < kPulseSeconds) {
        elapsed += engine::Time::deltaTime();
        const float k = collectAnimationCurve.Evaluate(elapsed);
        transform().SetLocalScale(_originalScale * k);
        co_await engine::NextFrame();
    }
    transform().SetLocalScale(_originalScale);
}

ENGINE_COMPONENT(CollectorItem);

}  // namespace Brightfold
