#pragma once
// On each answer button: after a right pick, coins fly from the button to the
// coin counter through the collector asset in _collectorCanvas (the game's coin
// collector when none is set).
#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"

namespace Brightfold {
class BFUICollectorCaller;
}

namespace quiz {

class AnswerBoxHelper : public engine::Component {
  public:
    std::shared_ptr<Brightfold::BFUICollectorCaller> _collectorCanvas;
    engine::Ref<engine::GameObject> _source;

    static constexpr int kCoinIcons = 3;
    static constexpr std::int32_t kPickReward = 10;

    void Awake() override;
    // Three coins from _source for a gain of `coins`.
    void OnCollectButtonClick(std::int32_t coins = kPickReward);

    static void Describe(engine::Fields& f);
};

}  // namespace quiz
