#pragma once
// Flies reward icons (coins) from a source to a target on the screen: the icons
// leave in waves, each along its own quadratic Bézier curve bent in a random
// direction, and land on the target one by one. Sits on the target area of a
// screen canvas and serves the caller assets listed in _collectorCallers, so
// code anywhere asks through an asset instead of holding this object.
//
// Icons are copies of _itemTemplate placed under _container and kept in a pool:
// taken (activated) at launch, given back (deactivated) on landing; at most
// _itemPoolSize idle icons are kept, the rest are destroyed as they land.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "presentation/bf_ui_collector_caller.h"
#include "presentation/easing_curve.h"

namespace engine {
class Canvas;
class GameObject;
}  // namespace engine

namespace Brightfold {

class BFUICollectorItem;

class BFUICollector : public engine::Component {
  public:
    using Callback = BFUICollectorCaller::Callback;

    std::vector<std::shared_ptr<BFUICollectorCaller>> _collectorCallers;
    std::shared_ptr<engine::Prefab> _itemTemplate;
    engine::Ref<engine::GameObject> _container;
    engine::Ref<engine::GameObject> _target;
    engine::Ref<engine::Canvas> _canvas;
    int _itemPoolSize = 10;

    void Awake() override;
    void OnDestroy() override;

    // Starts one collection; collections may overlap and share the pool.
    // onIntervalComplete runs for each icon that lands, onAllComplete once after
    // the last one (never when totalAmount is 0).
    void Collect(engine::GameObject* source, engine::GameObject* target, int totalAmount, int interval,
                 float intervalTime, float movementDuration, bool isFollow, Callback onIntervalComplete,
                 Callback onAllComplete, const EasingCurve& easingCurve);

    // Icons per wave: `interval` waves of total / interval, the first
    // total % interval of them one more; one wave of all when interval <= 0.
    static std::vector<int> CalculateAmounts(int total, int interval);

    // Where an object sits in this collector's canvas space ((0, 0) for none).
    engine::Vec2 GetCanvasPosition(const engine::GameObject* object) const;

    // Pool figures, for tests and benchmarks.
    int PoolIdleCount() const { return static_cast<int>(idle_.size()); }
    int ItemsCreated() const { return created_; }

    static void Describe(engine::Fields& f);

  private:
    struct Collection;

    engine::Routine RunCollection(std::shared_ptr<Collection> collection, engine::Ref<engine::GameObject> source,
                                  int interval, float intervalTime);
    engine::Routine Fly(std::shared_ptr<Collection> collection, engine::Ref<BFUICollectorItem> item,
                        engine::Vec2 start, engine::Vec2 control);
    void Land(Collection& collection);
    BFUICollectorItem* TakeItem();
    void ReturnItem(BFUICollectorItem* item);
    static engine::Vec2 RandomDirection();

    std::vector<engine::Ref<BFUICollectorItem>> idle_;
    int created_ = 0;
};

}  // namespace Brightfold
