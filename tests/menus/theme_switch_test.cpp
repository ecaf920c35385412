// The theme switch on the real menu scene: what a fresh install shows, what a
// switch stores and how the next start and quick double switches end up.
#include <gtest/gtest.h>

#include "presentation/theme_style.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "menu_fixture.h"
#include "menus/theme_toggle.h"

namespace quiz::testing {
namespace {

// Works with one shared drawing value, the theme amount: 0 is light, 1 is dark, and anything
// between is a blend in progress.
class ThemeSwitch : public MenuFixture {
protected:
    void TearDown() override {
        // The amount is static and outlives the scene, so a test that ended dark would otherwise
        // hand its theme to the next one.
        ThemeStyle::SetAmount(0);
        MenuFixture::TearDown();
    }
    // Needs OpenSettings first. It steps no time itself, so the caller decides how far the blend
    // gets.
    void FlipSwitch() {
        ASSERT_TRUE(h.Tap("#main_canvas/SettingsRoot/Setting_Screen/ThemeRow/Tog_Theme"));
    }
    void OpenSettings() {
        ASSERT_TRUE(h.Tap("#main_canvas/TabBar/SettingsTab"));
        h.Step(0.2f);
    }
    // What the player sees of the home screen's background and a white card.
    engine::Color Background() const { return h.Find("#main_canvas")->GetComponent<engine::Image>()->DrawColor(); }
    engine::Color Card() const {
        return h.Find("#main_canvas/SettingsRoot/Setting_Screen/MusicRow")->GetComponent<engine::Image>()->DrawColor();
    }
    bool SwitchOn() const {
        return h.Find("#main_canvas/SettingsRoot/Setting_Screen/ThemeRow/Tog_Theme")->GetComponent<engine::Toggle>()->isOn();
    }
    // Alpha is left out. The tolerance is far below one 8-bit colour step (1/255, about 0.004), so
    // neighbouring shades still count as different.
    static bool Same(engine::Color a, engine::Color b) {
        return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f;
    }
};

// Bytes scaled to the range 0 to 1: 0xF3 is 243, and 243 / 255 is about 0.953.
const engine::Color kLightBackground{0xF3 / 255.f, 0xF6 / 255.f, 0xFB / 255.f, 1};
const engine::Color kDarkBackground{0x12 / 255.f, 0x16 / 255.f, 0x1F / 255.f, 1};

TEST_F(ThemeSwitch, AFreshInstallIsLight) {
    LoadMenu();
    OpenSettings();
    ASSERT_NE(ThemeToggle::instance(), nullptr);
    EXPECT_FALSE(ThemeToggle::instance()->isDarkTheme);
    EXPECT_EQ(ThemeStyle::Amount(), 0.f);
    EXPECT_FALSE(SwitchOn());
    EXPECT_TRUE(Same(Background(), kLightBackground));
    EXPECT_TRUE(Same(Card(), engine::Color::White()));
}

TEST_F(ThemeSwitch, OneSwitchStoresDarkAndTheNextStartIsDarkWithoutABlend) {
    LoadMenu();
    OpenSettings();
    FlipSwitch();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("theme"), 1);
    // At 0.25 s the blend is under way; 0.4 s later it must have landed on exactly 1, not merely
    // close to it.
    h.Step(0.25f);
    EXPECT_GT(ThemeStyle::Amount(), 0.f);
    EXPECT_LT(ThemeStyle::Amount(), 1.f);
    h.Step(0.4f);
    EXPECT_EQ(ThemeStyle::Amount(), 1.f);
    EXPECT_FALSE(ThemeToggle::instance()->IsTransitioning());

    // A new start: the drawing state forgets, the menu scene loads again.
    ThemeStyle::SetAmount(0);
    // The preferences are left alone between the two loads, so this start finds the stored 1.
    LoadMenu();
    EXPECT_EQ(ThemeStyle::Amount(), 1.f);
    EXPECT_TRUE(ThemeToggle::instance()->isDarkTheme);
    EXPECT_FALSE(ThemeToggle::instance()->IsTransitioning());
    EXPECT_TRUE(Same(Background(), kDarkBackground));
    OpenSettings();
    EXPECT_TRUE(SwitchOn());
    // Pins no dark shade for the card, only that it is no longer white.
    EXPECT_FALSE(Same(Card(), engine::Color::White()));
}

// The second flip comes 0.2 s into the first blend, so it has to turn round a blend that is still
// running. The stored value follows at once, from 1 back to 0.
TEST_F(ThemeSwitch, TwoSwitchesWithinHalfASecondEndLightWithNothingLeftOfTheBlend) {
    LoadMenu();
    OpenSettings();
    FlipSwitch();
    h.Step(0.2f);
    FlipSwitch();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("theme"), 0);
    h.Step(0.6f);
    EXPECT_EQ(ThemeStyle::Amount(), 0.f);
    EXPECT_FALSE(ThemeToggle::instance()->IsTransitioning());
    EXPECT_FALSE(ThemeToggle::instance()->isDarkTheme);
    EXPECT_FALSE(SwitchOn());
    EXPECT_TRUE(Same(Background(), kLightBackground));
    // DrawColor is what reaches the screen, color() is the image's own value. Checking both shows
    // that no half-blended shade was left behind in the image.
    EXPECT_TRUE(Same(h.Find("#main_canvas")->GetComponent<engine::Image>()->color(), kLightBackground));
    EXPECT_TRUE(Same(Card(), engine::Color::White()));
}

TEST_F(ThemeSwitch, TheGameSceneOpensInTheThemeOfTheMenu) {
    engine::PlayerPrefs::SetInt("theme", 1);
    LoadMenu();
    engine::SceneManager::LoadScene(1);
    // A single frame is enough here: an amount that began again at 0 and blended up would still be
    // below 1.
    h.StepFrames(1);
    // Kept across the load: no frame of the game scene is drawn light.
    EXPECT_EQ(ThemeStyle::Amount(), 1.f);
}

}  // namespace
}  // namespace quiz::testing
