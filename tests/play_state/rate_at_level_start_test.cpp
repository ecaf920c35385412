// The level start offers the rating popup every few levels while the player
// has not declined it, and only when there is a store page to send them to.
#include <gtest/gtest.h>

#include "engine/storage/player_prefs.h"
#include "loading/game_startup.h"
#include "play_state/play_fixture.h"
#include "popups/generic_popup_controller.h"
#include "play/rate_popup.h"

namespace quiz::testing {
namespace {

using RateAtLevelStart = PlayFixture;

TEST_F(RateAtLevelStart, OpensOnEveryFifteenthLevelUntilDeclined) {
    struct Case {
        int level, rate;
        const char* store;
        bool opened;
    };
    const Case cases[] = {
        {15, 0, "https://geoquiz.app/store", true},
        {14, 0, "https://geoquiz.app/store", false},
        {15, 1, "https://geoquiz.app/store", false},
        {15, 0, "https://geoquiz.example.com/app", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        auto* popups = gc->gameObject()->AddComponent<GenericPopupController>();
        GameStartup::SetPopup(popups);
        settings->isRatePopupNeeded = true;
        settings->afterEeachLevel = 15;
        settings->gpAppUrl = c.store;
        settings->iosAppUrl = "";
        engine::PlayerPrefs::SetInt("rate", c.rate);
        SetCategory("europe_Flag", 20, 3);
        gc->CurrentCategory.currentLevel = gc->CurrentCategory.Levels[static_cast<std::size_t>(c.level - 1)];
        LoadGameScreen();
        EXPECT_EQ(popups->isOpened, c.opened);
        if (c.opened) {
            ASSERT_EQ(popups->pages.size(), 1u);
            EXPECT_NE(popups->pages[0]->GetComponent<RatePopup>(), nullptr);
        }
        GameStartup::SetPopup(nullptr);
        engine::GameObject::Destroy(popups);
        h.StepFrames(1);
    }
}

}  // namespace
}  // namespace quiz::testing
