// The settings' information screen: its privacy button shows the game's own
// privacy page; the home more-games button.
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/services/rate_prompt.h"
#include "engine/storage/player_prefs.h"
#include "loading/game_startup.h"
#include "menu_fixture.h"
#include "popups/generic_popup_controller.h"
#include "popups/privacy_popup.h"

namespace quiz::testing {
namespace {

// Checks where the information screen's buttons and the home screen's more-games button lead, by
// recording opened URLs and store page requests and looking at the popup shown. Open loads the
// menu, registers a popup controller and a URL recorder, and then walks through the settings tab
// to the information screen. A test that needs other settings assigns configure before the menu
// loads. Both fixtures unregister the popup before the base TearDown.
class InfoScreen : public MenuFixture {
protected:
    void Open() {
        LoadMenu();
        popups = gc->gameObject()->AddComponent<GenericPopupController>();
        GameStartup::SetPopup(popups);
        // Records the address and reports success, so nothing is opened outside the test.
        engine::Application::SetURLOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        ASSERT_TRUE(h.Tap("#main_canvas/TabBar/SettingsTab"));
        h.Step(0.2f);
        ASSERT_TRUE(h.Tap("#main_canvas/SettingsRoot/Setting_Screen/InfoRow/Go"));
        h.Step(0.2f);
    }
    // The URL recorder captures this, so it is replaced by an empty one before the fixture is
    // destroyed.
    void TearDown() override {
        GameStartup::SetPopup(nullptr);
        engine::Application::SetURLOpener({});
        MenuFixture::TearDown();
    }
    GenericPopupController* popups = nullptr;
    std::vector<std::string> opened;
};

TEST_F(InfoScreen, PrivacyShowsTheGamesOwnPageAndOpensNoPlaceholder) {
    Open();
    ASSERT_TRUE(h.Tap("#main_canvas/SettingsRoot/Info_Screen/Privacy"));
    h.Step(0.2f);
    // Asserted, not just expected, because pages[0] is read next.
    ASSERT_TRUE(popups->isOpened);
    EXPECT_NE(popups->pages[0]->GetComponent<PrivacyPopup>(), nullptr);
    EXPECT_TRUE(opened.empty());
}

// The about screen's Rate opens the game's store page, and shows only while
// there is a real one (a phone store link opens nothing here).
TEST_F(InfoScreen, RateShowsOnlyWithARealStorePageAndOpensIt) {
    const char* rate = "#main_canvas/SettingsRoot/Info_Screen/Rate";
    configure = [](GameSettings& s) {
        s.gpAppUrl = "https://geoquiz.app/store";
        s.iosAppUrl = "";
    };
    // Cleared first, so that the comparison below holds only the request made by this test's tap.
    engine::RatePrompt::ClearRequests();
    Open();
    ASSERT_TRUE(h.Tap(rate));
    EXPECT_EQ(engine::RatePrompt::Requests(), std::vector<std::string>{"https://geoquiz.app/store"});
    EXPECT_EQ(engine::PlayerPrefs::GetInt("rate"), 1) << "rated: the prompt does not ask again";

    // Changed while the menu is running: leaving the screen and coming back must be enough to hide
    // the button, without another LoadMenu.
    settings->gpAppUrl = "market://details?id=com.geoquiz.game";
    ASSERT_TRUE(h.Tap("#main_canvas/SettingsRoot/Info_Screen/Header/Back"));
    ASSERT_TRUE(h.Tap("#main_canvas/SettingsRoot/Setting_Screen/InfoRow/Go"));
    h.Step(0.2f);
    EXPECT_FALSE(h.Find(rate)->activeInHierarchy());
}

}  // namespace
}  // namespace quiz::testing

namespace quiz::testing {
namespace {

class MoreGamesOnHome : public MenuFixture {
protected:
    // Only one of the two tests registers a popup; for the other this changes nothing.
    void TearDown() override {
        GameStartup::SetPopup(nullptr);
        MenuFixture::TearDown();
    }
};

TEST_F(MoreGamesOnHome, NoEntriesNoButton) {
    // The feature is switched on, so it is the lack of entries that hides the button.
    configure = [](GameSettings& s) { s.isMoreGamesEnabled = true; };
    LoadMenu();
    auto* button = h.Find("#main_canvas/HomeScreen/MainButtons/MoreGames");
    // The button stays in the scene and is only switched off, so null here means a wrong path, not
    // a hidden button.
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->activeSelf());
}

TEST_F(MoreGamesOnHome, WithEntriesTheButtonOpensTheList) {
    configure = [](GameSettings& s) {
        s.isMoreGamesEnabled = true;
        // One entry is enough for the button to work. It becomes Game_0 in the popup, where its
        // name is read below.
        s.moreGamesItems = {{"Flag Dash", "", "", "_ui/logo"}};
    };
    LoadMenu();
    auto* popups = gc->gameObject()->AddComponent<GenericPopupController>();
    GameStartup::SetPopup(popups);
    ASSERT_TRUE(h.Tap("#main_canvas/HomeScreen/MainButtons/MoreGames"));
    h.Step(0.2f);
    EXPECT_TRUE(popups->isOpened);
    EXPECT_EQ(h.Text("#main_canvas/GenericPopupContainer/Wrapper/ScrollView/Viewport/Content/MoreGamesPopup/"
                     "Game_0/row/nameBack/name"),
              "Flag Dash");
}

}  // namespace
}  // namespace quiz::testing
