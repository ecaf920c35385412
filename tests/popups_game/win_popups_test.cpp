/*
 * Checks what the two win windows show and play once a question is over, and how words are
 * capitalized for display. Settings and question state are set before a popup is loaded and shown,
 * because it reads them when it opens. The results are then read from the popup's child objects,
 * the list of played sounds and the log. Tests that show several popups in a row destroy the old
 * one and step a frame in between.
 */
#include "play/level_state_controller.h"
#include "core/game_settings.h"
#include "play/simple_win_popup.h"
#include "play/win_popup.h"
#include "popups_game/popup_fixture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "support/shown_session.h"

namespace quiz::testing {
namespace {

// Minor words stay lower case even in first place ("the Gambia"), and "us" becomes "US". A hyphen
// starts a new word but an apostrophe does not, so "d'ivoire" becomes "D'ivoire". Capitals already
// in the input are kept.
TEST(CapitalizeWords, MinorWordsAbbreviationsAndHyphens) {
    const std::pair<const char*, const char*> cases[] = {
        {"united states of america", "United States of America"},
        {"us virgin islands", "US Virgin Islands"},
        {"bosnia and herzegovina", "Bosnia and Herzegovina"},
        {"the gambia", "the Gambia"},
        {"guinea-bissau", "Guinea-Bissau"},
        {"cote d'ivoire", "Cote D'ivoire"},
        {"NEW zealand", "NEW Zealand"},
        {"Côte d'Ivoire", "Côte d'Ivoire"},  // a translator's casing is kept
        {"Норвегия", "Норвегия"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(SimpleWinPopup::CapitalizeWords(in), out) << in;
}

class SimpleWinPopupTest : public PopupFixture {};

TEST_F(SimpleWinPopupTest, CoinLineSoundAndOffers) {
    struct Case {
        const char* name;
        bool options, bets, multiply;
        std::int32_t coins;
        const char* cost;
        bool trill, actions, doubleCoins;
    };
    // On a bet the line shows the stake from hintsCost, not the level's coins: 0 coins gives "-60"
    // and 20 coins gives "+60". Without bets it shows the coins themselves, "+10" or a plain "0"
    // with no sign.
    const Case cases[] = {
        // Multiplying needs a rewarded video, which the game lacks: no dead offer.
        {"letters, multiply setting on", false, false, true, 10, "+10", true, false, false},
        {"letters, no offer", false, false, false, 10, "+10", true, false, false},
        {"lost bet", true, true, true, 0, "-60", false, false, false},
        {"won bet", true, true, false, 20, "+60", false, false, false},
        {"nothing earned", true, false, true, 0, "0", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings().useBets = c.bets;
        Settings().multipleCoinsAdReward = c.multiply;
        SetQuestion(c.options ? OptionsLevel() : LettersLevel(), c.coins);
        // Set in all cases, so those without bets also show that the stake is ignored there.
        quiz::testing::ShownQuestion().hintsCost[Hint::bet] = 60;
        // Cleared for each case, or the trill of the first one would still be found in the cases
        // that must be silent.
        engine::AudioSystem::ClearPlayed();

        engine::GameObject* popup = LoadWindow("SimpleWinPopup");
        ASSERT_NE(popup, nullptr);
        Show(popup);
        EXPECT_EQ(h.Text(Child(popup, "Panel/CostLine/Cost")), c.cost);
        EXPECT_EQ(h.Text(Child(popup, "Panel/Answer")), "Peru");
        EXPECT_EQ(Played("trill"), c.trill);
        EXPECT_EQ(Active(popup, "Panel/Actions"), c.actions);
        // Active reads the object's own flag, so a hidden row does not by itself make the buttons
        // inside it count as hidden.
        EXPECT_EQ(Active(popup, "Panel/Actions/DoubleCoins"), c.doubleCoins);
        EXPECT_FALSE(Active(popup, "Panel/Actions/Description"));
        engine::GameObject::Destroy(popup);
        h.StepFrames(1);
    }
}

// The description button is here the only thing in the offer row. Pressing it opens the text and
// hides the button, which empties the row and closes that as well.
TEST_F(SimpleWinPopupTest, DescriptionOpensOnceAndKeepsTheOfferRow) {
    Settings().multipleCoinsAdReward = false;
    Level level = LettersLevel();
    level.imageDescription = "Lima is its capital.";
    SetQuestion(level);
    engine::GameObject* popup = LoadWindow("SimpleWinPopup");
    Show(popup);
    ASSERT_TRUE(Active(popup, "Panel/Actions"));
    ASSERT_TRUE(Active(popup, "Panel/Actions/Description"));

    // Drops the sounds of the opening, so "blup" can only come from the press.
    engine::AudioSystem::ClearPlayed();
    Child(popup, "Panel/Actions/Description")->GetComponent<engine::Button>()->Press();
    h.StepFrames(1);
    EXPECT_TRUE(Active(popup, "Panel/Description"));
    EXPECT_EQ(h.Text(Child(popup, "Panel/Description/Text")), "Lima is its capital.");
    EXPECT_TRUE(Played("blup"));
    EXPECT_FALSE(Active(popup, "Panel/Actions/Description"));
    // Without the multiply offer nothing is left in the row.
    EXPECT_FALSE(Active(popup, "Panel/Actions"));
}

TEST_F(SimpleWinPopupTest, EmptyAnswerPreferenceGivesAnEmptyLine) {
    // The current level still has "peru" as its answer, so an empty line proves that the text is
    // taken from the preference that SetUp wrote.
    engine::PlayerPrefs::DeleteKey("curcor");
    engine::GameObject* popup = LoadWindow("SimpleWinPopup");
    Show(popup);
    EXPECT_EQ(h.Text(Child(popup, "Panel/Answer")), "");
}

class WinPopupTest : public PopupFixture {};

TEST_F(WinPopupTest, NothingEarnedShowsTheLoserAndCoinsStayOnTop) {
    SetQuestion(OptionsLevel(), 0);
    engine::GameObject* popup = LoadWindow("WinPopup");
    Show(popup);
    auto* win = popup->GetComponent<WinPopup>();
    ASSERT_NE(win, nullptr);
    // Without this check a missing sprite on both sides would compare equal below and the test
    // would pass for nothing.
    ASSERT_NE(win->loseman, nullptr);
    EXPECT_EQ(Child(popup, "WinMan")->GetComponent<engine::Image>()->sprite(), win->loseman);
    EXPECT_EQ(h.Text(Child(popup, "Main/CostLine/Cost")), "0");
    EXPECT_EQ(coinBar->GetComponent<engine::Canvas>()->sortingOrder(), 1);
    EXPECT_TRUE(Played("finish"));
}

// For a level without a picture only the card's Image component is switched off, while NoImageBack
// is a whole object that is switched on. The "+10" is the default reward of SetQuestion.
TEST_F(WinPopupTest, PictureLessLevelSwapsTheCardAndCharactersCanBeOff) {
    Settings().disableCharacters = true;
    Level level = LettersLevel();
    level.noImage = true;
    SetQuestion(level);
    engine::GameObject* popup = LoadWindow("WinPopup");
    Show(popup);
    EXPECT_FALSE(Child(popup, "Main/WinCanvas")->GetComponent<engine::Image>()->enabled());
    EXPECT_TRUE(Active(popup, "Main/NoImageBack"));
    EXPECT_FALSE(Active(popup, "WinMan"));
    EXPECT_EQ(h.Text(Child(popup, "Main/CostLine/Cost")), "+10");
}

TEST_F(WinPopupTest, MissingCharacterOnlyWarns) {
    Settings().disableCharacters = true;
    engine::GameObject* popup = LoadWindow("WinPopup");
    // Removed at once and before Show, so the character is already gone when the popup opens and
    // looks for it.
    engine::GameObject::DestroyImmediate(Child(popup, "WinMan"));
    Show(popup);
    EXPECT_TRUE(h.LogContains("Character not founded"));
    EXPECT_TRUE(Played("finish"));
}

}  // namespace
}  // namespace quiz::testing
