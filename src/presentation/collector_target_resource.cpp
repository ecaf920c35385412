/*
 * Swells the target on a landing and sets it back after a short wait, with the size read once on
 * waking as the one to return to.
 */
#include "presentation/collector_target_resource.h"

#include "engine/core/component_registry.h"

namespace Brightfold {

void CollectorTargetResource::Awake() {
    BFUICollectorTarget::Awake();
    if (rectTransform) _startSize = rectTransform->sizeDelta();
}

// Going away mid-pulse keeps the target at its own size.
void CollectorTargetResource::OnDisable() {
    if (rectTransform) rectTransform->SetSizeDelta(_startSize);
}

void CollectorTargetResource::OnCollectEnd() {
    if (!rectTransform) return;
    // Scaled from the start size, not the current one, so quick landings do not compound.
    rectTransform->SetSizeDelta(_startSize * 1.3f);
    StartRoutine(Restore());
}

engine::Routine CollectorTargetResource::Restore() {
    co_await engine::WaitForSeconds(0.1f);
    if (rectTransform) rectTransform->SetSizeDelta(_startSize);
}

ENGINE_COMPONENT(CollectorTargetResource);

}  // namespace Brightfold
