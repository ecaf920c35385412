#pragma once
// The world map in a rect: the map asset's countries drawn as filled shapes
// with borders, small places as rings, one place highlighted. Dragging pans,
// the wheel and a two-finger pinch zoom, a tap names the place under it.
//
// Every shape is a kept mesh in map units, placed by the view's centre and
// scale, so a still map costs a frame almost nothing (the renderer sees the
// same meshes and skips the frame) and a moving one rebuilds nothing but the
// borders, whose width follows the zoom in steps.
//
// Fingers move the view at once; the wheel, the keys, the buttons and the
// opening zoom of a "find it" map ease to where they go over kEaseSeconds
// (arriving at once under calm motion). A step asked for while the view is on
// its way adds to where it is going, so quick presses add up.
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
    // The locator's closer look: the place's main part filling most of the
    // view, two to four times closer than the view it opened with; eased.
    void EaseCloseUp(std::string_view id);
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
    // Moves the map by a canvas distance.
    void Pan(engine::Vec2 canvasDelta);

    // The same moves, eased from where the view is going.
    void EaseTo(engine::Vec2 centre, float scale);
    void EaseZoomAt(engine::Vec2 canvasPosition, float factor);
    void EasePan(engine::Vec2 canvasDelta);
    // Back to the view the map opened with (the region's fit, or the zoom a
    // small place to find started with).
    void EaseHome();
    void GoHome();  // at once
    // Whether the view is at the view it opened with, or on its way there.
    bool atHome() const;
    bool easing() const { return easeTime_ >= 0; }
    // Where the view is going (where it is, when still).
    engine::Vec2 goalCentre() const { return easing() ? goal_.centre : centre_; }
    float goalScale() const { return easing() ? goal_.scale : scale_; }
    // Arrives at once (a pick from the keyboard means where the view was going).
    void FinishEasing();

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
    void Update() override;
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
    // How long an eased move takes.
    static constexpr float kEaseSeconds = 0.15f;
    // How far past its limits a pinch may zoom before it eases back on release.
    static constexpr float kPinchSlack = 1.3f;

private:
    struct View {
        engine::Vec2 centre;
        float scale = 0;
    };
    struct Meshes;  // the fills of one map, shared by every view of it
    engine::Rect WorldRect() const;       // the view's rect in world units
    engine::Rect LocalRect() const;       // in its own units (what the view is fitted to)
    engine::Vec2 AxisScale() const;
    engine::MeshPlacement Placement() const;
    float MapUnitsPerCanvasUnit() const;
    engine::Vec2 CanvasToMapIn(const View& v, engine::Vec2 canvas) const;
    void EnsureFitted();
    // The view kept inside the world and the zoom limits (`slack` times wider).
    View Clamped(View v, float slack = 1) const;
    void Clamp(float slack = 1);
    View Zoomed(View v, engine::Vec2 canvas, float factor, float slack) const;
    View Panned(View v, engine::Vec2 canvasDelta) const;
    static View Between(const View& a, const View& b, float e);
    float Slack() const { return pinched_ ? kPinchSlack : 1; }
    void StopEasing() { easeTime_ = -1; }
    void RememberHome() { home_ = {centre_, scale_}; }
    void RebuildOutlines(int step);

    std::string region_ = "all";  // fitted when the view first draws
    // Small places' rings on screen, canvas units: a small map (the learn
    // card's locator) draws them finer so a world of islands does not crowd it.
    float ringRadius_ = kMinRingRadius;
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
    bool pinched_ = false;                  // two fingers were down in this gesture

    View home_;          // the view the map opened with
    View from_, goal_;   // an eased move: from where to where
    float easeTime_ = -1;  // seconds into it; negative: none
};

}  // namespace quiz
