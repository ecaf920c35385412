#include "presentation/encrease_tap_area.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace quiz {

void EncreaseTapArea::Describe(engine::Fields& f) {
    f.Field("width", &EncreaseTapArea::width);
    f.Field("height", &EncreaseTapArea::height);
}

void EncreaseTapArea::Awake() {
    RaiseToControlSize();
    CreateHitZone();
}

void EncreaseTapArea::SetSize(float w, float h) {
    width = w;
    height = h;
    RaiseToControlSize();
    if (auto* rect = zone_ ? zone_->rectTransform() : nullptr) rect->SetSizeDelta({width, height});
}

void EncreaseTapArea::RaiseToControlSize() {
    if (auto* rect = rectTransform()) {
        const engine::Vec2 own = rect->size();
        width = std::max(width, own.x);
        height = std::max(height, own.y);
    }
}

void EncreaseTapArea::CreateHitZone() {
    if (zone_) return;
    engine::GameObject* zone = engine::GameObject::Create(kZoneName, gameObject(), true);
    auto* rect = zone->rectTransform();
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition({0, 0});
    rect->SetLocalScale({1, 1, 1});
    rect->SetSizeDelta({width, height});
    zone->AddComponent<EmptyGraphic>();
    // No forwarding component is needed: the zone has no pointer handlers of its
    // own, so down, up and click reach the closest handler above it, the control.
    zone_ = zone;
}

ENGINE_COMPONENT(EncreaseTapArea);

}  // namespace quiz
