/*
 * Drives the shop panel, where one MyContr component runs the hint bar, the hint window and the
 * shop window. SetUp loads and shows the panel before each test, so its timers are already running
 * when a test begins. Parts that appear or vanish after a delay are checked by stepping seconds,
 * while direct changes are read at once. Results are taken from activeSelf, the animator's flags,
 * the icon and the coin count.
 */
#include <string>
#include <utility>

#include "engine/anim/animator.h"
#include "engine/assets/resources.h"
#include "engine/gfx/sprite.h"
#include "play/my_contr.h"
#include "popups_game/popup_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace quiz::testing {
namespace {

class MyContrTest : public PopupFixture {
protected:
    // The base SetUp comes first because LoadWindow needs the scene and holder it creates. Show
    // steps two frames, so a little of the hint bar's one-second wait has already passed.
    void SetUp() override {
        PopupFixture::SetUp();
        panel = LoadWindow("ShopPanel");
        contr = panel->GetComponent<MyContr>();
        Show(panel);
    }
    engine::GameObject* panel = nullptr;
    MyContr* contr = nullptr;
};

TEST_F(MyContrTest, HintBarAppearsAfterASecond) {
    EXPECT_TRUE(h.LogContains("GAME SCENE LOAD"));
    EXPECT_FALSE(contr->Hints->activeSelf());
    // Just over the one-second delay, so the check does not depend on which frame the timer ends
    // in.
    h.Step(1.1f);
    EXPECT_TRUE(contr->Hints->activeSelf());
}

TEST_F(MyContrTest, HintWindowShowsOneHintAtATime) {
    // Hints are counted from 1. Hint 2 must turn on its own text and button, keep those of the
    // others off and put its own sprite on the big icon.
    contr->ShowHintWindow(2);
    EXPECT_TRUE(contr->hintsPopup->activeSelf());
    EXPECT_FALSE(contr->hint_1_text->activeSelf());
    EXPECT_TRUE(contr->hint_2_text->activeSelf());
    EXPECT_FALSE(contr->hint_3_text->activeSelf());
    EXPECT_FALSE(contr->hint_1_button->activeSelf());
    EXPECT_TRUE(contr->hint_2_button->activeSelf());
    auto sprite = contr->hint_big_icon->GetComponent<engine::Image>()->sprite();
    EXPECT_EQ(sprite, engine::Resources::Load<engine::Sprite>(MyContr::kRemoveBig));

    // An index without a hint leaves the window open and empty.
    contr->ShowHintWindow(7);
    EXPECT_TRUE(contr->hintsPopup->activeSelf());
    EXPECT_FALSE(contr->hint_2_text->activeSelf());
    EXPECT_FALSE(contr->hint_2_button->activeSelf());

    contr->CloseHintWindow();
    EXPECT_FALSE(contr->hintsPopup->activeSelf());
}

// Closing sets the "close" flag at once, but the object stays active while the panel slides out.
// It is still there after 0.5 s and gone after 0.5 + 0.6 = 1.1 s.
TEST_F(MyContrTest, ShopSlidesInAndHidesASecondAfterClosing) {
    contr->Show_Shopping();
    h.StepFrames(1);
    auto* animator = contr->ShoppingPopUp->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->GetBool("open"));
    EXPECT_FALSE(animator->GetBool("close"));

    contr->Close_Shopping();
    EXPECT_TRUE(animator->GetBool("close"));
    h.Step(0.5f);
    EXPECT_TRUE(contr->ShoppingPopUp->activeSelf());
    h.Step(0.6f);
    EXPECT_FALSE(contr->ShoppingPopUp->activeSelf());
}

// Coins are sold, not handed out: a pack tapped with no store to pay at gives
// nothing (the purchases themselves: purchases_test.cpp).
TEST_F(MyContrTest, PackButtonsGiveNoCoinsWithoutAPurchase) {
    contr->Show_Shopping();
    h.StepFrames(1);
    for (const char* pack : {"Pack1", "Pack2", "Pack3"}) {
        // Read again for each pack, so a failure names the pack that changed the count.
        const int before = gc->Coins();
        auto* button = panel->Find(std::string("Shop/Panel/Packs/") + pack)->GetComponent<engine::Button>();
        // This fixture adds no IAPController, so the store was never started and the packs stay
        // disabled. The press that follows must then do nothing.
        EXPECT_FALSE(button->interactable()) << pack;
        button->Press();
        EXPECT_EQ(gc->Coins(), before) << pack;
    }
}

// The panel wires its own buttons: each one reaches the window it belongs to.
TEST_F(MyContrTest, TheShopAndHintWindowButtonsOpenAndCloseTheirWindows) {
    // Presses the button found by its path without stepping a frame. The hint window checks rely
    // on this, as they expect it closed immediately.
    auto press = [&](const std::string& path) { panel->Find(path)->GetComponent<engine::Button>()->Press(); };
    h.Step(1.1f);  // the hint bar shows after a second
    press("HintBar/Shop");
    h.StepFrames(1);
    EXPECT_TRUE(contr->ShoppingPopUp->activeSelf());
    EXPECT_TRUE(contr->ShoppingPopUp->GetComponent<engine::Animator>()->GetBool("open"));
    press("Shop/Panel/Close");
    h.Step(1.1f);
    EXPECT_FALSE(contr->ShoppingPopUp->activeSelf());

    // Hint k shows its own button; the close button is always there.
    for (int hint = 1; hint <= 3; ++hint)
        for (const std::string& close : {"HintWindow/Panel/Button" + std::to_string(hint), std::string("HintWindow/Panel/Close")}) {
            // Either button closes the window, so it is opened again before each press: three
            // hints with two buttons make six rounds.
            contr->ShowHintWindow(hint);
            press(close);
            EXPECT_FALSE(contr->hintsPopup->activeSelf()) << close;
        }
}

}  // namespace
}  // namespace quiz::testing
