#pragma once
// Settings asset through which any code starts a collector animation without a
// reference to the scene object: the collector that serves the asset sets
// OnCollect when it is created. Assets live under "details/collectors/" as JSON:
//   {"totalAmount": 3, "interval": 1, "intervalTime": 0, "isFollow": false,
//    "movementDuration": 0.8, "easingCurve": {"ease": "easeInOut", "keys": [[0, 0], [1, 1]]}}
// Loading the same path again gives the same object, so a scene's collector and
// the code that asks always meet on one asset.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "presentation/easing_curve.h"

namespace engine {
class GameObject;
}

namespace Brightfold {

class BFUICollectorCaller {
  public:
    using Callback = std::function<void()>;
    using CollectFn = std::function<void(engine::GameObject* source, engine::GameObject* target, int totalAmount,
                                         int interval, float intervalTime, float duration, bool isFollow,
                                         Callback onIntervalComplete, Callback onAllComplete,
                                         const EasingCurve& easingCurve)>;

    int _totalAmount = 1;
    int _interval = 1;
    float _intervalTime = 0;
    bool IsFollow = false;
    engine::Ref<engine::GameObject> _source;
    float _movementDuration = 1;
    EasingCurve _easingCurve = EasingCurve::EaseInOut();
    CollectFn OnCollect;
    // The collector whose Collect OnCollect is; a caller whose collector is gone
    // has nobody to fly its icons.
    engine::Ref<engine::Component> server;

    void Collect(engine::GameObject* source, engine::GameObject* target, int totalAmount, int interval,
                 float intervalTime, float duration, bool isFollow, Callback onIntervalComplete,
                 Callback onAllComplete) const;
    void Collect(engine::GameObject* source, int totalAmount, Callback onIntervalComplete,
                 Callback onAllComplete) const;
    void Collect(engine::GameObject* source, Callback onIntervalComplete, Callback onAllComplete) const;

    // Whether a live collector would fly icons for a Collect now.
    bool IsServed() const { return OnCollect && server; }

    // The asset at `path` (without extension); null when missing or unreadable.
    static std::shared_ptr<BFUICollectorCaller> Load(const std::string& path);
    static std::shared_ptr<BFUICollectorCaller> FromJson(const std::string& json, const std::string& name);
};

}  // namespace Brightfold
