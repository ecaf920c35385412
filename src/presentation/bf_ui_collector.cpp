/*
 * Launches icons in timed waves, moves each along its own curve and reports every arrival. Awake
 * hooks this object into its caller assets, and their requests reach Collect, which packs the
 * settings into one shared Collection and starts RunCollection. That routine takes icons from the
 * pool and starts one Fly routine per icon. All paths, flown or not, end in Land, whose count
 * decides when the collection is complete. Overlapping collections share only the pool, so their
 * counts and callbacks stay apart.
 */
#include "presentation/bf_ui_collector.h"

#include <cmath>
#include <random>

#include "engine/anim/motion.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "presentation/bf_ui_collector_item.h"
#include "presentation/bf_ui_collector_target.h"

namespace Brightfold {

// What every icon of one Collect call shares.
struct BFUICollector::Collection {
    // Land compares completed with this, so every icon must land exactly once, even one that was
    // never shown.
    int total = 0;
    int completed = 0;
    engine::Ref<engine::GameObject> target;
    // Measured once at the start; it serves when follow is off, and as the fallback when a
    // followed target disappears.
    engine::Vec2 end;
    bool follow = false;
    float duration = 1;
    EasingCurve curve;
    Callback onIntervalComplete;
    Callback onAllComplete;
};

void BFUICollector::Describe(engine::Fields& f) {
    f.Field("_collectorCallers", &BFUICollector::_collectorCallers);
    f.Field("_itemTemplate", &BFUICollector::_itemTemplate);
    f.Field("_container", &BFUICollector::_container);
    f.Field("_target", &BFUICollector::_target);
    f.Field("_canvas", &BFUICollector::_canvas);
    f.Field("_itemPoolSize", &BFUICollector::_itemPoolSize);
}

void BFUICollector::Awake() {
    if (_collectorCallers.empty()) engine::Log::Error("Collector Caller is not set!");
    // The screen's canvas, even when the target sits on a nested one (the coin
    // counter carries its own for draw order): positions meet in its space.
    if (!_canvas)
        if (auto* nearest = GetComponentInParent<engine::Canvas>()) _canvas = nearest->rootCanvas();
    if (!_canvas) engine::Log::Error("BFUICollector must be a child of a Canvas!");
    // Relies on the canvas search above; Collect repeats this step in case the container is still
    // unset by then.
    if (!_container && _canvas) _container = _canvas->gameObject();
    if (!_itemTemplate) engine::Log::Error("Item template is not set!");
    if (!_target) _target = gameObject();
    idle_.reserve(static_cast<size_t>(_itemPoolSize > 0 ? _itemPoolSize : 0));

    // The caller asset can outlive this object, so the handler holds a checked reference and does
    // nothing once the collector is gone.
    engine::Ref<BFUICollector> self = this;
    for (auto& caller : _collectorCallers) {
        if (!caller) continue;
        caller->server = this;
        caller->OnCollect = [self](engine::GameObject* source, engine::GameObject* target, int total, int interval,
                                   float intervalTime, float duration, bool follow, Callback onInterval,
                                   Callback onAll, const EasingCurve& curve) {
            if (self)
                self->Collect(source, target, total, interval, intervalTime, duration, follow, std::move(onInterval),
                              std::move(onAll), curve);
        };
    }
}

void BFUICollector::OnDestroy() {
    for (auto& caller : _collectorCallers) {
        // Another collector may have taken over the same asset in its own Awake; its handler must
        // stay, so only callers still marked with this object, or with no live server, are
        // cleared.
        if (!caller || (caller->server && caller->server.get() != this)) continue;
        caller->OnCollect = nullptr;
        caller->server.reset();
    }
}

// The amounts add up to the total: 7 in 3 waves gives 3, 2, 2. With fewer icons than waves some
// are empty: 2 in 3 gives 1, 1, 0.
std::vector<int> BFUICollector::CalculateAmounts(int total, int interval) {
    if (interval <= 0) return {total};
    std::vector<int> waves(static_cast<size_t>(interval), total / interval);
    const int rest = total % interval;
    for (int i = 0; i < rest; ++i) ++waves[static_cast<size_t>(i)];
    return waves;
}

engine::Vec2 BFUICollector::GetCanvasPosition(const engine::GameObject* object) const {
    if (!object) return {0, 0};
    // The game has one orthographic camera and screen-space canvases placed in
    // its world, so an object of the world and a rectangle of any canvas both
    // reach this canvas's space through their world position.
    const engine::Vec3 world = object->transform().position();
    if (!_canvas) return {world.x, world.y};
    const engine::Vec3 local = _canvas->transform().InverseTransformPoint(world);
    return {local.x, local.y};
}

void BFUICollector::Collect(engine::GameObject* source, engine::GameObject* target, int totalAmount, int interval,
                            float intervalTime, float movementDuration, bool isFollow, Callback onIntervalComplete,
                            Callback onAllComplete, const EasingCurve& easingCurve) {
    if (!_container && _canvas) _container = _canvas->gameObject();
    // Shared by RunCollection and each Fly, so it lives until the last of them ends.
    auto collection = std::make_shared<Collection>();
    collection->total = totalAmount;
    // The collector's own target goes before the argument, and Awake fills it with this object
    // when it is unset.
    collection->target = _target ? _target.get() : target;
    collection->follow = isFollow;
    collection->duration = movementDuration;
    collection->curve = easingCurve;
    collection->onIntervalComplete = std::move(onIntervalComplete);
    collection->onAllComplete = std::move(onAllComplete);
    StartRoutine(RunCollection(std::move(collection), source, interval, intervalTime));
}

engine::Routine BFUICollector::RunCollection(std::shared_ptr<Collection> collection,
                                             engine::Ref<engine::GameObject> source, int interval,
                                             float intervalTime) {
    const std::vector<int> waves = CalculateAmounts(collection->total, interval);
    const engine::Vec2 start = GetCanvasPosition(source.get());
    collection->end = GetCanvasPosition(collection->target.get());
    for (int count : waves) {
        for (int i = 0; i < count; ++i) {
            // Calm motion: the coins arrive without flying across the screen.
            if (engine::Motion::Reduced()) {
                // The target still hears of each icon, so whatever counts arrivals there gets the
                // same number as with flights.
                if (auto* target = collection->target ? collection->target->GetComponent<BFUICollectorTarget>() : nullptr)
                    target->OnCollectEnd();
                Land(*collection);
                continue;
            }
            BFUICollectorItem* item = TakeItem();
            if (!item) {
                Land(*collection);  // no icon to show: it counts as landed at once
                continue;
            }
            if (item->rectTransform) item->rectTransform->SetAnchoredPosition(start);
            // The curve's middle point lies off the start by at most half the distance to the end,
            // since RandomDirection is never longer than 1: for a flight of 300 units, up to 150.
            const engine::Vec2 control =
                start + RandomDirection() * (engine::Vec2::Distance(start, collection->end) * 0.5f);
            StartRoutine(Fly(collection, item, start, control));
        }
        // An empty wave waits too, so the launch times depend only on the wave's index.
        co_await engine::WaitForSeconds(intervalTime);
    }
}

engine::Routine BFUICollector::Fly(std::shared_ptr<Collection> collection, engine::Ref<BFUICollectorItem> item,
                                   engine::Vec2 start, engine::Vec2 control) {
    item->OnCollectStarted();
    const float duration = collection->duration;
    float elapsed = 0;
    // A duration of 0 skips the loop and the icon lands at once. The item is tested every frame
    // because it can be destroyed in flight.
    while (elapsed < duration && item) {
        elapsed += engine::Time::deltaTime();
        const float t = collection->curve.Evaluate(duration > 0 ? elapsed / duration : 1.f);
        // With follow on, the end is measured anew each frame, so the curve bends towards a moving
        // target.
        const engine::Vec2 end = collection->follow && collection->target
                                     ? GetCanvasPosition(collection->target.get())
                                     : collection->end;
        const float u = 1 - t;
        // Quadratic Bézier weights, which add up to 1: at t = 0.5 they are 0.25 for the start, 0.5
        // for the control point and 0.25 for the end.
        if (item->rectTransform) item->rectTransform->SetAnchoredPosition(start * (u * u) + control * (2 * u * t) + end * (t * t));
        co_await engine::NextFrame();
    }
    // A destroyed icon skips the pool but still lands below; otherwise the collection would never
    // complete.
    if (item) {
        item->OnCollectEnded();
        ReturnItem(item.get());
    }
    if (auto* target = collection->target ? collection->target->GetComponent<BFUICollectorTarget>() : nullptr)
        target->OnCollectEnd();
    Land(*collection);
}

void BFUICollector::Land(Collection& collection) {
    if (collection.onIntervalComplete) collection.onIntervalComplete();
    // Equality lets the completion part run once: with a total of 3, the first two landings return
    // here and the third goes on. The icon's own callback has already run by then.
    if (++collection.completed != collection.total) return;
    if (auto* target = collection.target ? collection.target->GetComponent<BFUICollectorTarget>() : nullptr)
        target->OnCollectEndAll();
    if (collection.onAllComplete) collection.onAllComplete();
}

// Reuses the icon returned last and drops entries whose object has been destroyed. Only when no
// idle icon is left is the template copied; null means that this was impossible, and RunCollection
// then lands the icon without a flight.
BFUICollectorItem* BFUICollector::TakeItem() {
    while (!idle_.empty()) {
        engine::Ref<BFUICollectorItem> item = idle_.back();
        idle_.pop_back();
        if (!item) continue;
        item->gameObject()->SetActive(true);
        return item.get();
    }
    if (!_itemTemplate || !_container) return nullptr;
    engine::GameObject* copy = _itemTemplate->Instantiate(_container.get());
    if (!copy) return nullptr;
    ++created_;
    copy->SetActive(true);
    auto* item = copy->GetComponent<BFUICollectorItem>();
    // A template without an item component gets the plain one, whose hooks do nothing, so the
    // flight code can treat all icons alike.
    if (!item) item = copy->AddComponent<BFUICollectorItem>();
    return item;
}

void BFUICollector::ReturnItem(BFUICollectorItem* item) {
    // An icon listed twice could be handed to two flights at once, both moving the same object.
    for (const auto& idle : idle_)
        if (idle.get() == item) {
            engine::Log::Error("A collector icon was given back to its pool twice");
            return;
        }
    // The limit is on idle icons, not on those in flight: with a size of 10, the eleventh to come
    // back while ten are idle is destroyed.
    if (static_cast<int>(idle_.size()) >= _itemPoolSize) {
        engine::GameObject::Destroy(item->gameObject());
        return;
    }
    item->gameObject()->SetActive(false);
    idle_.emplace_back(item);
}

// The generator is static with a fixed seed, so all collectors draw from one sequence that is the
// same in each run.
engine::Vec2 BFUICollector::RandomDirection() {
    // A generator of its own: coins flying must not change what the game's
    // seeded generator deals next (question order, answer positions).
    static std::minstd_rand generator(20261224u);
    std::uniform_real_distribution<float> range(-1.f, 1.f);
    // A uniform point inside the unit sphere, seen from above.
    engine::Vec3 p;
    float length2 = 0;
    // Points of the cube outside the sphere are drawn again; keeping them would favour the
    // directions of the corners.
    do {
        p = {range(generator), range(generator), range(generator)};
        length2 = p.x * p.x + p.y * p.y + p.z * p.z;
    } while (length2 > 1.f);
    const float length = std::sqrt(length2);
    // A point almost at the centre has no usable direction and would divide by nearly zero; the
    // zero result makes the path straight.
    if (length <= 1e-5f) return {0, 0};
    // Scaled to length 1 in three dimensions, then z is dropped, so the bend varies in strength:
    // (0.3, 0.4, 0) gives (0.6, 0.8), while (0, 0, 0.5) gives no bend.
    return {p.x / length, p.y / length};
}

ENGINE_COMPONENT(BFUICollector);

}  // namespace Brightfold
