#pragma once
// Settings for players who need them, opened from Settings ("Accessibility"):
// the colour-blind-safe palette, calm motion and the pace of timed play. Each
// choice is stored at once ("colorBlindPalette", "reduceMotion", "timedPlay")
// and takes effect on the next frame. Opened through the popup framework
// (template GenericPopups/AccessibilityPopup) with Title() as the frame's title.
#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "popups/i_generic_popup.h"

namespace quiz {

class AccessibilityPopup : public engine::Component, public IGenericPopup {
public:
    engine::Ref<engine::Toggle> palette;
    engine::Ref<engine::Toggle> motion;
    // Steps through normal, slow and off; its label says the current pace.
    engine::Ref<engine::Button> timer;
    engine::Ref<engine::Text> timerLabel;

    static std::string Title();
    void Awake() override;
    void OnOpen() override;
    void OnClose() override {}

    void PaletteSwitched(bool on);
    void MotionSwitched(bool on);
    void NextTimerPace();

    static void Describe(engine::Fields& f);

private:
    void ShowTimerPace();
};

}  // namespace quiz
