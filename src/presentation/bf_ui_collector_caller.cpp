/*
 * Turns a request made on an asset into a call to the collector that serves it, and loads such
 * assets from JSON. The shorter Collect overloads fill in the asset's own settings and end in the
 * longest one, which calls the OnCollect hook. Load keeps one object for each path, so a collector
 * and the code asking it meet at the same hook when they name the same path.
 */
#include "presentation/bf_ui_collector_caller.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/assets/resources.h"
#include "engine/assets/text_asset.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"

namespace Brightfold {

void BFUICollectorCaller::Collect(engine::GameObject* source, engine::GameObject* target, int totalAmount,
                                  int interval, float intervalTime, float duration, bool isFollow,
                                  Callback onIntervalComplete, Callback onAllComplete) const {
    // With no collector serving, the request is dropped and neither callback runs, so a caller
    // must not rely on them for anything that has to happen.
    if (!IsServed()) return;
    // A copy: the collector's Collect may replace OnCollect of this very asset.
    CollectFn collect = OnCollect;
    collect(source, target, totalAmount, interval, intervalTime, duration, isFollow, std::move(onIntervalComplete),
            std::move(onAllComplete), _easingCurve);
}

void BFUICollectorCaller::Collect(engine::GameObject* source, int totalAmount, Callback onIntervalComplete,
                                  Callback onAllComplete) const {
    // A null source falls back to the asset's own. The null target leaves the choice to the
    // collector, which uses its own.
    Collect(source ? source : _source.get(), nullptr, totalAmount, _interval, _intervalTime, _movementDuration,
            IsFollow, std::move(onIntervalComplete), std::move(onAllComplete));
}

void BFUICollectorCaller::Collect(engine::GameObject* source, Callback onIntervalComplete,
                                  Callback onAllComplete) const {
    Collect(source, _totalAmount, std::move(onIntervalComplete), std::move(onAllComplete));
}

std::shared_ptr<BFUICollectorCaller> BFUICollectorCaller::FromJson(const std::string& json, const std::string& name) {
    // Exceptions are switched off for parsing: broken text gives a discarded value, which is not
    // an object and so ends in the error below.
    const auto j = nlohmann::ordered_json::parse(json, nullptr, false);
    if (!j.is_object()) {
        engine::Log::Error("Collector caller " + name + " is not a JSON object");
        return nullptr;
    }
    auto caller = std::make_shared<BFUICollectorCaller>();
    try {
        // A missing key keeps the default already in the new object, so {"interval": 3} changes
        // only the interval. A value of the wrong type throws, and the whole asset is refused
        // rather than half read.
        caller->_totalAmount = j.value("totalAmount", caller->_totalAmount);
        caller->_interval = j.value("interval", caller->_interval);
        caller->_intervalTime = j.value("intervalTime", caller->_intervalTime);
        caller->IsFollow = j.value("isFollow", caller->IsFollow);
        caller->_movementDuration = j.value("movementDuration", caller->_movementDuration);
    } catch (const nlohmann::json::exception& e) {
        engine::Log::Error("Collector caller " + name + ": " + e.what());
        return nullptr;
    }
    if (auto it = j.find("easingCurve"); it != j.end()) {
        // Collects the curve reader's error message instead of acting on it, so it can be logged
        // with the asset's name. References are ignored here.
        struct Reader : engine::FieldReader {
            std::string error;
            void Fail(std::string message) override { error = std::move(message); }
            void DeferReference(std::string, Resolver) override {}
        } reader;
        engine::FieldType<EasingCurve>::Read(engine::FieldValue(*it), caller->_easingCurve, reader);
        if (!reader.error.empty()) {
            engine::Log::Error("Collector caller " + name + ": " + reader.error);
            return nullptr;
        }
    }
    return caller;
}

std::shared_ptr<BFUICollectorCaller> BFUICollectorCaller::Load(const std::string& path) {
    // Assets stay loaded for the run, like the settings assets.
    static std::map<std::string, std::shared_ptr<BFUICollectorCaller>> loaded;
    if (auto it = loaded.find(path); it != loaded.end()) return it->second;
    auto text = engine::Resources::Load<engine::TextAsset>(path);
    if (!text) return nullptr;
    auto caller = FromJson(text->text(), path);
    // Only successes are stored, so a path that failed is read again, and its error logged again,
    // on the next request.
    if (caller) loaded[path] = caller;
    return caller;
}

namespace {
// The constant exists to run the registration during static initialisation, so that fields such as
// the collector's caller list can name these assets by path.
[[maybe_unused]] const bool kCallerFieldType = [] {
    engine::Fields::RegisterResourceType<BFUICollectorCaller>(
        [](const std::string& path) { return BFUICollectorCaller::Load(path); });
    return true;
}();
}  // namespace

}  // namespace Brightfold
