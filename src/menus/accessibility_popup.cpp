/*
 * Connects two toggles and two cycling buttons to settings kept outside the popup, in ThemeStyle,
 * engine::Motion, TimedPlaySetting and TextSizeSetting. Awake shows the current toggle states and
 * attaches the handlers, and OnOpen fills in the two labels. Each handler changes the live setting
 * first and then saves the preferences; the button handlers also redraw their label. No value is
 * cached here, so the labels are read back from the setting.
 */
#include "menus/accessibility_popup.h"

#include "core/text_size.h"
#include "core/timed_play.h"
#include "engine/anim/motion.h"
#include "engine/core/component_registry.h"
#include "engine/services/translation.h"
#include "engine/storage/player_prefs.h"
#include "presentation/theme_style.h"

namespace quiz {

ENGINE_COMPONENT(AccessibilityPopup);

namespace {

// Stored choices are found by these names, so a renamed key loses what players have already
// chosen.
constexpr const char* kPaletteKey = "colorBlindPalette";
constexpr const char* kMotionKey = "reduceMotion";

std::string Term(const char* key) { return engine::Translation::Get(key); }

}  // namespace

void AccessibilityPopup::Describe(engine::Fields& f) {
    f.Field("palette", &AccessibilityPopup::palette);
    f.Field("motion", &AccessibilityPopup::motion);
    f.Field("timer", &AccessibilityPopup::timer);
    f.Field("timerLabel", &AccessibilityPopup::timerLabel);
    f.Field("textSize", &AccessibilityPopup::textSize);
    f.Field("textSizeLabel", &AccessibilityPopup::textSizeLabel);
}

std::string AccessibilityPopup::Title() { return Term("ui_accessibility"); }

void AccessibilityPopup::Awake() {
    if (palette) {
        // Set silently and before the handler is attached, so showing the current state is not
        // taken for a switch and saves nothing.
        palette->SetIsOnWithoutNotify(ThemeStyle::SafePalette());
        engine::OnToggle(palette.get(), this, [](AccessibilityPopup& p, bool on) { p.PaletteSwitched(on); });
    }
    if (motion) {
        motion->SetIsOnWithoutNotify(engine::Motion::Reduced());
        engine::OnToggle(motion.get(), this, [](AccessibilityPopup& p, bool on) { p.MotionSwitched(on); });
    }
    engine::OnClick(timer.get(), this, [](AccessibilityPopup& p) { p.NextTimerPace(); });
    engine::OnClick(textSize.get(), this, [](AccessibilityPopup& p) { p.NextTextSize(); });
}

void AccessibilityPopup::OnOpen() {
    ShowTimerPace();
    ShowTextSize();
}

void AccessibilityPopup::PaletteSwitched(bool on) {
    ThemeStyle::SetSafePalette(on);
    engine::PlayerPrefs::SetInt(kPaletteKey, on ? 1 : 0);
    engine::PlayerPrefs::Save();
}

void AccessibilityPopup::MotionSwitched(bool on) {
    engine::Motion::SetReduced(on);
    engine::PlayerPrefs::SetInt(kMotionKey, on ? 1 : 0);
    engine::PlayerPrefs::Save();
}

void AccessibilityPopup::NextTimerPace() {
    // From Off both tests fail, which closes the circle at Normal.
    const TimedPlay next = TimedPlaySetting::Get() == TimedPlay::Normal ? TimedPlay::Slow
                           : TimedPlaySetting::Get() == TimedPlay::Slow ? TimedPlay::Off
                                                                        : TimedPlay::Normal;
    TimedPlaySetting::Set(next);
    engine::PlayerPrefs::Save();
    ShowTimerPace();
}

void AccessibilityPopup::NextTextSize() {
    TextSizeSetting::Set(TextSizeSetting::Next());
    engine::PlayerPrefs::Save();
    ShowTextSize();
}

void AccessibilityPopup::ShowTextSize() {
    // The value is part of the key, so each size that Next() can give needs a term of its own.
    if (textSizeLabel) textSizeLabel->SetText(Term(("ui_text_size_" + std::to_string(TextSizeSetting::Get())).c_str()));
}

void AccessibilityPopup::ShowTimerPace() {
    if (!timerLabel) return;
    // There is no default case: a new pace without a case here would leave the previous text on
    // the label.
    switch (TimedPlaySetting::Get()) {
        case TimedPlay::Normal: timerLabel->SetText(Term("ui_timer_normal")); break;
        case TimedPlay::Slow: timerLabel->SetText(Term("ui_timer_slow")); break;
        case TimedPlay::Off: timerLabel->SetText(Term("ui_timer_off")); break;
    }
}

}  // namespace quiz
