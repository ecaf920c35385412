#pragma once
// The big map a learn card's locator opens: the world, centred on the card's
// place and highlighting it, to be dragged, wheeled and pinched around, or
// moved with its zoom and pan buttons (MapControls).
#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "popups/i_generic_popup.h"

namespace quiz {

class MapPopup : public engine::Component, public IGenericPopup {
public:
    void OnOpen() override {}
    void OnClose() override {}
    // Centres the map on the place and names it in the frame's title.
    void ShowPlace(const std::string& id);

    // Opens the popup on a place (nothing while another popup is up).
    static void Open(const std::string& id);
    static void Describe(engine::Fields&) {}
};

}  // namespace quiz
