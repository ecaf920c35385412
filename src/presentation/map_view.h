#pragma once
// The world map in a rect: the map asset's countries drawn as filled shapes
// with borders, small places as rings, one place highlighted. Dragging pans,
// the wheel and a two-finger pinch zoom, a tap names the place under it.
//
// Every shape is a kept mesh in map units, placed by the view's centre and
// scale, so a still map costs a frame almost nothing (the renderer sees the
// same meshes and skips the frame) and a moving one rebuilds nothing but the
// borders, whose width follows the zoom in steps.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/world_map.h"
#include "engine/render/draw_list.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_event.h"

namespace quiz {

// The map's colours in the current theme and palette.
struct MapColors {
    engine::Color sea, land, border, highlight, marked, neutral;
};

class MapView : public engine::Graphic,
                public engine::IPointerDownHandler,
                public engine::IPointerUpHandler,
                public engine::IPointerClickHandler,
                public engine::IBeginDragHandler,
                public engine::IDragHandler,
                public engine::IEndDragHandler,
                public engine::IScrollHandler {
public:
    // The identifier of the place a tap landed on; empty for the sea.
    engine::UIEvent<const std::string&> onPlaceTapped;

    // The built-in map unless one was set (tests set a small one).
    const std::shared_ptr<const WorldMap>& map();
    void SetMap(std::shared_ptr<const WorldMap> map);
    // The map every view shows from now on unless told otherwise; null goes
    // back to the built-in asset (tests show a small map on the real scenes).
    static void UseMap(std::shared_ptr<const WorldMap> map);

    // Shows a map rectangle whole (a region's fitted view), centred.
    void FitTo(engine::Rect mapRect);
    // Shows the region's fitted view ("all", "europe", ...).
    void FitRegion(std::string_view region);
    // Centres on a place, close enough to see it among its neighbours (once
    // the rect is laid out, when it is not yet).
    void CentreOn(std::string_view id);
    // Before a "find it" question: a place too small for a finger at the
    // fitted scale zooms the view in until a finger's tolerance round it is its
    // own, panning no more than keeps it in view (once laid out, too).
    void ZoomToFind(std::string_view id);
    // How many times the fitted scale that takes: the finger's tolerance
    // (`finger` map units at the fitted scale) down to within the place's reach.
    static float FindZoom(const MapPlace& place, float finger);

    void SetHighlight(std::string id) { highlight_ = std::move(id); }
    // Fills of their own for some places (the statistics' mastery colours);
    // the others keep the land colour. Coloured accents: the theme keeps them.
    void SetPlaceColors(std::map<std::string, engine::Color> colors) { placeColors_ = std::move(colors); }
    const std::string& highlight() const { return highlight_; }
    // A second mark in its own colour (the place a wrong tap landed on); empty: none.
    void SetMarked(std::string id) { marked_ = std::move(id); }
    const std::string& marked() const { return marked_; }
    // Highlight and mark are apart for every kind of colour vision in the
    // colour-blind-safe palette: the mark turns violet there, as its usual red
    // is close to the highlight's orange for deuteranopes and tritanopes.
    static MapColors Colors();

    // Whether drags, the wheel and pinches move the view (taps always report).
    bool interactive() const { return interactive_; }
    void SetInteractive(bool v) { interactive_ = v; }

    // The view: the map point at the rect's centre and the rect's own units per map unit.
    engine::Vec2 centre() const { return centre_; }
    float scale() const { return scale_; }
    void SetView(engine::Vec2 centre, float scale);
    // Zooms by `factor` keeping the map point under the canvas position in place.
    void ZoomAt(engine::Vec2 canvasPosition, float factor);
    // Moves the map by a canvas distance (the keyboard's arrows).
    void Pan(engine::Vec2 canvasDelta);
    // The keyboard's way to tap: a cross at the view's centre, and a pick there.
    void ShowAim(bool shown) { aim_ = shown; }
    bool aimShown() const { return aim_; }
    void PickAtCentre();
    engine::Vec2 CanvasCentre() const;

    // Canvas units (pointer positions) <-> map units.
    engine::Vec2 CanvasToMap(engine::Vec2 canvas) const;
    engine::Vec2 MapToCanvas(engine::Vec2 map) const;
    // The place a tap at this canvas position picks: its shape, or within a
    // small place's ring as drawn (never smaller than a fingertip).
    const MapPlace* PlaceAt(engine::Vec2 canvas) const;

    void Start() override;
    void Draw(engine::DrawList& out, float alpha) override;
    std::string DebugText() const override;

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerClick(engine::PointerEventData& e) override;
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
    void OnScroll(engine::PointerEventData& e) override;

    static void Describe(engine::Fields& f);

    // Radius of a small place's ring on screen at the least, in canvas units.
    static constexpr float kMinRingRadius = 14;
    // How far a finger's tap may land from a small place and still mean it:
    // about 7 mm on a phone, whose screen is some 68 mm across the canvas's
    // 1080 units.
    static constexpr float kFingerTolerance = 110;
    // The closest view, times the whole world's fit: deep enough that a finger
    // tells Anguilla from Sint Maarten.
    static constexpr float kMaxZoom = 600;

private:
    struct Meshes;  // the fills of one map, shared by every view of it
    engine::Rect WorldRect() const;       // the view's rect in world units
    engine::Rect LocalRect() const;       // in its own units (what the view is fitted to)
    engine::Vec2 AxisScale() const;
    engine::MeshPlacement Placement() const;
    float MapUnitsPerCanvasUnit() const;
    void EnsureFitted();
    void Clamp();
    void RebuildOutlines(int step);

    std::string region_ = "all";  // fitted when the view first draws
    bool interactive_ = true;
    std::string highlight_;
    std::string marked_;
    std::map<std::string, engine::Color> placeColors_;
    std::string pendingCentre_;  // CentreOn before the rect had a size
    std::string pendingFind_;    // ZoomToFind before the rect had a size
    bool aim_ = false;

    std::shared_ptr<const WorldMap> map_;
    std::shared_ptr<Meshes> meshes_;
    engine::Vec2 centre_;
    float scale_ = 0;      // 0: not fitted yet
    float minScale_ = 0;   // the whole region's view
    engine::Rect lastRect_;  // the world rect the view was fitted in
    int outlineStep_ = -1000;
    struct Borders;  // at one width: per place, and the neutral land's
    std::shared_ptr<const Borders> outlines_;  // at outlineStep_
    // The highlighted place's thick outline, for emphasisId_ at emphasisStep_.
    std::shared_ptr<const engine::Mesh> emphasis_;
    std::string emphasisId_;
    int emphasisStep_ = -1000;
    std::map<int, engine::Vec2> pointers_;  // canvas positions of the pressed pointers
};

}  // namespace quiz
