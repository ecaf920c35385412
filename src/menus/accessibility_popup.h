#pragma once
// Settings for players who need them, opened from Settings ("Accessibility"):
// the colour-blind-safe palette, calm motion, the pace of timed play and the
// text size. Each choice is stored at once ("colorBlindPalette",
// "reduceMotion", "timedPlay", "textSize") and takes effect on the next frame. Opened through the popup framework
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
    // Steps through 100, 125 and 150 per cent; its label says the current size.
    engine::Ref<engine::Button> textSize;
    engine::Ref<engine::Text> textSizeLabel;

    static std::string Title();
    void Awake() override;
    void OnOpen() override;
    void OnClose() override {}

    void PaletteSwitched(bool on);
    void MotionSwitched(bool on);
    void NextTimerPace();
    void NextTextSize();

    static void Describe(engine::Fields& f);

private:
    void ShowTimerPace();
    void ShowTextSize();
};

}  // namespace quiz
