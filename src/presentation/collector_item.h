#pragma once
// A flying icon that pulses in scale for the first second of its flight, by the
// curve set on its template (a factor of its own scale).
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "presentation/bf_ui_collector_item.h"
#include "presentation/easing_curve.h"

namespace Brightfold {

class CollectorItem : public BFUICollectorItem {
  public:
    engine::Vec3 _originalScale{1, 1, 1};
    EasingCurve collectAnimationCurve = EasingCurve::Constant(1);

    void Awake() override;
    void OnDisable() override;
    void OnCollectStarted() override;
    void OnCollectEnded() override {}

    static void Describe(engine::Fields& f);

  private:
    engine::Routine Pulse();
};

}  // namespace Brightfold
