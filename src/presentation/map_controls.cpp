/*
 * Ties named child buttons to eased moves of the map view on the parent object. Awake only does
 * the wiring; each press looks the view up afresh, so no pointer to it is kept, and without one
 * the press does nothing.
 */
#include "presentation/map_controls.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "presentation/map_view.h"

namespace quiz {

ENGINE_COMPONENT(MapControls);

MapView* MapControls::View() const {
    engine::GameObject* parent = gameObject()->parent();
    return parent ? parent->GetComponent<MapView>() : nullptr;
}

void MapControls::Zoom(MapView& view, float factor) { view.EaseZoomAt(view.CanvasCentre(), factor); }

// x and y are directions: on a view 1000 units wide, x = 1 moves it 0.35 * 1000 = 350 units.
void MapControls::PanShare(MapView& view, float x, float y) {
    const engine::RectTransform* rt = view.gameObject()->rectTransform();
    if (!rt) return;
    // The view's own units are canvas units on an unscaled map.
    view.EasePan({x * kPanShare * rt->rect().width, y * kPanShare * rt->rect().height});
}

void MapControls::Awake() {
    auto wire = [&](const char* name, void (*action)(MapView&)) {
        engine::GameObject* o = gameObject()->FindChild(name);
        engine::OnClick(o ? o->GetComponent<engine::Button>() : nullptr, this, [action](MapControls& c) {
            if (MapView* view = c.View()) action(*view);
        });
    };
    wire("ZoomIn", [](MapView& v) { Zoom(v, kZoomStep); });
    // The reciprocal undoes one ZoomIn, 1.6 * 0.625 = 1, unless a zoom limit cut either short.
    wire("ZoomOut", [](MapView& v) { Zoom(v, 1 / kZoomStep); });
    wire("Home", [](MapView& v) { v.EaseHome(); });
    wire("Left", [](MapView& v) { PanShare(v, -1, 0); });
    wire("Right", [](MapView& v) { PanShare(v, 1, 0); });
    wire("Up", [](MapView& v) { PanShare(v, 0, 1); });
    wire("Down", [](MapView& v) { PanShare(v, 0, -1); });
}

}  // namespace quiz
