/*
 * Fits a root canvas's rect to the camera and works out, for nested canvases, which one is
 * outermost and whose sorting order applies. These answers come from walking the parents on each
 * call, so they follow a reparented object without any refresh.
 */
#include "engine/ui/canvas.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"

namespace engine {

void Canvas::Describe(Fields& f) {
    f.Field("sortingOrder", &Canvas::sortingOrder_);
    f.Field("overrideSorting", &Canvas::overrideSorting_);
}
ENGINE_COMPONENT(Canvas);

void Canvas::Awake() { ApplyScaler(); }
void Canvas::OnEnable() { ApplyScaler(); }
void Canvas::OnDisable() {}

bool Canvas::isRootCanvas() const {
    GameObject* p = gameObject()->parent();
    return !p || !p->GetComponentInParent<Canvas>();
}

// The walk goes on past the nearest canvas, so the last one found is the outermost; with none
// above, the canvas is its own root.
Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (GameObject* o = gameObject()->parent(); o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

int Canvas::effectiveSortingOrder() const {
    if (isRootCanvas() || overrideSorting_) return sortingOrder_;
    GameObject* p = gameObject()->parent();
    // Climbs one canvas at a time until a root or an overriding one answers.
    Canvas* up = p ? p->GetComponentInParent<Canvas>() : nullptr;
    return up ? up->effectiveSortingOrder() : sortingOrder_;
}

void Canvas::ApplyScaler() {
    if (!isRootCanvas()) return;
    RectTransform* rt = gameObject()->rectTransform();
    if (!rt) return;
    // The root rect is the reference screen, centred on the camera, at camera scale.
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(kReferenceResolution);
    rt->SetAnchoredPosition({0, 0});
    const float s = 1.f / UnitsPerWorldUnit();
    rt->SetLocalScale({s, s, s});
    rt->SetLocalRotation(0);
}

}  // namespace engine
