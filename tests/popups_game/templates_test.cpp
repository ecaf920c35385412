#include "popups_game/popup_fixture.h"

namespace quiz::testing {
namespace {

class TemplatesTest : public PopupFixture, public ::testing::WithParamInterface<const char*> {};

// Every window loads without a single error and can be shown and hidden.
TEST_P(TemplatesTest, LoadsShowsAndHides) {
    engine::GameObject* window = LoadWindow(GetParam());
    ASSERT_NE(window, nullptr);
    Show(window);
    EXPECT_TRUE(window->activeInHierarchy());
    window->SetActive(false);
    h.StepFrames(1);
}

INSTANTIATE_TEST_SUITE_P(GamePopups, TemplatesTest,
                         ::testing::Values("HintsPopup", "MenuPopup", "SimpleWinPopup", "WinPopup", "ShopPanel",
                                           "LoseScreen", "CompleteScreen", "Firework"));

}  // namespace
}  // namespace quiz::testing
