#pragma once
// Where a collector's icons land. The collector calls OnCollectEnd for each icon
// that arrives and OnCollectEndAll once the last icon of a collection is in; the
// base does nothing.
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/transform.h"

namespace Brightfold {

class BFUICollectorTarget : public engine::Component {
  public:
    engine::RectTransform* rectTransform = nullptr;

    void Awake() override;
    virtual void OnCollectEnd() {}
    virtual void OnCollectEndAll() {}

    static void Describe(engine::Fields&) {}
};

}  // namespace Brightfold
