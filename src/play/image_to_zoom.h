#pragma once
// Makes a picture zoomable: a press on it opens the full-screen view (template
// "ZoomImage") with the same sprite, under the root canvas. Nothing opens while
// the level is paused (a pick being handled, the hints window, the pause menu),
// except for pictures on the very windows that pause it (`whilePaused`, the win
// popups' flags).
//
// `source` names the picture to show when the pressed object is not the
// picture itself (a magnifier badge on an answer's flag); by default it is the
// Image on this object. Disabling the component (SetEnabled(false)) turns the
// zoom off: the level screen does so for pictures that are covered by a reveal
// mode or that are not a flag, so a zoom never shows more than the player sees.
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"

namespace quiz {

class ZoomImage;

class ImageToZoom : public engine::Component,
                    public engine::IPointerDownHandler,
                    public engine::IPointerClickHandler {
  public:
    engine::Ref<engine::Image> source;
    // A magnifier chip that tells the player the picture zooms: shown while the
    // zoom is on.
    engine::Ref<engine::GameObject> badge;
    bool whilePaused = false;

    void OnEnable() override { ShowBadge(true); }
    void OnDisable() override { ShowBadge(false); }

    void OnPointerDown(engine::PointerEventData& e) override;
    // A press on a zoom badge inside an answer button is not a pick.
    void OnPointerClick(engine::PointerEventData&) override {}

    // Opens the view now; null when it may not (paused, no picture, no template).
    ZoomImage* OpenZoom();

    static void Describe(engine::Fields& f);

  private:
    void ShowBadge(bool on);
};

}  // namespace quiz
