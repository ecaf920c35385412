#pragma once
// A target that swells to 1.3 times its size for a tenth of a second as each
// icon lands.
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "presentation/bf_ui_collector_target.h"

namespace Brightfold {

class CollectorTargetResource : public BFUICollectorTarget {
  public:
    engine::Vec2 _startSize;

    void Awake() override;
    void OnDisable() override;
    void OnCollectEnd() override;
    void OnCollectEndAll() override {}

    static void Describe(engine::Fields&) {}

  private:
    engine::Routine Restore();
};

}  // namespace Brightfold
