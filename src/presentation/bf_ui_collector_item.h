#pragma once
// One flying icon of a collector animation. The collector calls the two hooks at
// the start and at the end of each flight; the base does nothing.
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace Brightfold {

class BFUICollectorItem : public engine::Component {
  public:
    engine::RectTransform* rectTransform = nullptr;

    void Awake() override;
    virtual void OnCollectStarted() {}
    virtual void OnCollectEnded() {}

    static void Describe(engine::Fields&) {}
};

}  // namespace Brightfold
