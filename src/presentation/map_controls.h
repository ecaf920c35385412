#pragma once
// On-screen zoom and pan for a map view, for a player without a pinch, a wheel
// or a keyboard: + and − zoom about the middle, the frame button goes back to
// the view the map opened with, and an arrow at each edge brings in more of
// the map that way (a tap on the map itself always picks a place, so the
// edges cannot pan). Each press eases, and quick presses add up (MapView).
//
// It sits on an object laid over the view, as its child; its children
// "ZoomIn", "ZoomOut", "Home", "Left", "Right", "Up" and "Down" are buttons.
#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace quiz {

class MapView;

class MapControls : public engine::Component {
public:
    // How much closer (or further) one press of + (or −) goes.
    static constexpr float kZoomStep = 1.6f;
    // An arrow moves the map by this share of the view across its way.
    static constexpr float kPanShare = 0.35f;

    void Awake() override;
    static void Describe(engine::Fields&) {}

    // What the buttons do, for the keyboard as well.
    static void Zoom(MapView& view, float factor);
    static void PanShare(MapView& view, float x, float y);

private:
    MapView* View() const;
};

}  // namespace quiz
