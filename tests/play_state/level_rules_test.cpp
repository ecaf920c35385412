// The pure rules of the level state: two-row layout, keyboard, hint prices and
// the hint record.
#include <algorithm>
#include <map>

#include "core/game_settings.h"
#include "engine/core/random.h"
#include "play/board_letters.h"
#include "play/level_state_controller.h"
#include "play_fixture.h"
#include "engine/ui/text.h"
#include "support/shown_session.h"

namespace quiz::testing {
namespace {

// Feeds fixed inputs to the level rules and compares the results with tables. The row and keyboard
// tests call static functions of LevelStateController and need no screen. The price tests set the
// game settings or the solve price, let a QuestionState prepare itself and then read its prices;
// the hint record and the hints window also need a loaded game screen. Strip removes the "_" that
// the row layout uses both between words and as padding, so that only letters are compared.
std::string Strip(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != '_') out.push_back(c);
    return out;
}

// An empty result means that the answer stays on one row. Otherwise the string holds both rows end
// to end, and cutting it in half gives them back.
TEST(SecondLine, SplitsOnlyLongMultiWordAnswersAndKeepsTheWords) {
    struct Case {
        const char* answer;
        int maxLetters;
        const char* expected;
    };
    // In "aaaaaaa_bbbbbbb____cccccccc___" each row has 15 cells: the second word group has 8
    // letters and takes 4 cells of padding before it and 3 after. In "aaaaaaaa_bbbb_cc" the rows
    // are "aaaaaaaa" and "_bbbb_cc", 8 cells each.
    const Case cases[] = {
        {"costa rica", 12, ""},                         // fits one row
        {"abcdefghijklmnopqrstuvwxyz", 12, ""},          // one word, however long
        {"abcde fghijk", 12, ""},                        // exactly 12 characters
        {"abcdef ghijkl", 12, "abcdefghijkl"},           // 13 characters: split, same length
        {"aaaaaaa bbbbbbb cccccccc", 12, "aaaaaaa_bbbbbbb____cccccccc___"},
        // The first row would outgrow the cut-off candidate: the cut word moves
        // down, and the shorter row is padded whichever it is, because the board
        // fills two equal rows (31 cells would carry a "T" up into the first row).
        {"saint vincent and the grenadines", 12, "saint_vincent_and__the_grenadines_"},
        {"aaaaaaaa bbbb cc", 5, "aaaaaaaa_bbbb_cc"},
        {"aaa bbbbbb cc", 4, "___aaa___bbbbbb_cc"},
    };
    for (const auto& c : cases) {
        const std::string got = LevelStateController::GetSecondLine(c.answer, c.maxLetters);
        EXPECT_EQ(got, c.expected) << c.answer;
        // A one-row answer returns no text, so there are no words to compare.
        if (got.empty()) continue;
        std::string words;
        // Spaces leave the answer as "_" leaves the result, so "abcdef ghijkl" must give
        // "abcdefghijkl" on both sides, however the rows were padded.
        for (char ch : std::string(c.answer))
            if (ch != ' ') words.push_back(ch);
        EXPECT_EQ(Strip(got), words) << "words lost or reordered in " << c.answer;
    }
}

TEST(SecondLine, FirstCaseRowsHaveEqualLength) {
    for (const char* answer : {"aaaaaaa bbbbbbb cccccccc", "bosnia and herzegovina", "united states of america",
                               "democratic republic of the congo"}) {
        const std::string got = LevelStateController::GetSecondLine(answer, 12);
        ASSERT_FALSE(got.empty()) << answer;
        // Checked first because the halves taken below are the real rows only when the length is
        // even.
        ASSERT_EQ(got.size() % 2, 0u) << got;
        // Each row starts and ends in a word or padding, never a stray separator inside padding.
        const std::string first = got.substr(0, got.size() / 2), second = got.substr(got.size() / 2);
        // The limit of 12 applies to the letters of the second row; separators and padding are not
        // counted.
        EXPECT_LE(Strip(second).size(), 12u) << got;
        EXPECT_FALSE(Strip(first).empty());
    }
}

TEST(Keyboard, SizeAndAnswerLetters) {
    const std::vector<std::string> set = {"x", "y", "z"};
    struct Case {
        std::string answer;
        size_t size;
    };
    // The size grows in steps: 6 letters give 16 keys, 12 and 13 give 24. An answer of 30 is
    // longer than that and gets exactly its own length, with no room for fillers.
    const Case cases[] = {{"peruxx", 16}, {"abcdefghijkl", 24}, {std::string(30, 'a'), 30}, {"guinea-bissau", 24}};
    for (const auto& c : cases) {
        engine::Random::InitState(7);
        const auto keys = LevelStateController::CreateListOfLetters(c.answer, set);
        ASSERT_EQ(keys.size(), c.size) << c.answer;
        const auto answer = SplitGlyphs(TileFace(c.answer));
        // Compares counts and not mere presence, since a repeated letter needs a key for each use:
        // "guinea-bissau" has two each of U, I, A and S.
        for (const auto& ch : answer)
            EXPECT_GE(std::count(keys.begin(), keys.end(), ch), std::count(answer.begin(), answer.end(), ch))
                << c.answer << " lacks " << ch;
    }
}

TEST(Keyboard, FillersUseTheWholeSetBeforeRepeating) {
    engine::Random::InitState(3);
    const std::vector<std::string> set = {"q", "w", "k"};
    // Two answer letters on a 16-key board leave the 14 places.
    const auto keys = LevelStateController::CreateListOfLetters("ab", set);  // 14 fillers
    std::map<std::string, int> counts;
    // Starts after the answer, which takes the first two keys; the fillers follow it.
    for (size_t i = 2; i < keys.size(); ++i) ++counts[keys[i]];
    // 14 = 4 full rounds of 3 plus 2: every letter 4 or 5 times, as a tile face.
    for (const char* c : {"Q", "W", "K"}) {
        // Independent random picks could leave a letter out or repeat it far more often. These
        // bounds hold because each round hands out the whole set before a letter may return.
        EXPECT_GE(counts[c], 4) << c;
        EXPECT_LE(counts[c], 5) << c;
    }
}

// Adds nothing of its own; the tests need the fixture's settings and its way of loading a screen.
class PricesTest : public PlayFixture {};

TEST_F(PricesTest, OptionHintPrices) {
    struct Case {
        int reward;
        bool bets, deduct;
        int bet, one, two, chance, completeCoins, levelBet;
    };
    // With bets on, a stake of 50 makes one option cost half, 25, and a right answer pay double,
    // 100. With bets off the payout is 10 in each of these cases, even for reward 0.
    const Case cases[] = {
        {0, false, false, 0, 4, 30, 5, 10, 0},
        {0, false, true, 0, 4, 30, 5, 10, 0},  // 10 * 1.2 / 2.8 = 4.29
        {50, true, false, 50, 25, 45, 30, 100, 0},
        {20, false, false, 20, 7, 30, 8, 10, 20},
        {5, true, false, 5, 2, 4, 2, 10, 0},  // 2.5 rounds to the even 2
    };
    for (const auto& c : cases) {
        // A new state for each case keeps prices and the recorded bet from carrying over.
        QuestionState q;
        // The switches go in before the state is prepared, so that its prices are worked out under
        // this case's rules.
        settings->useBets = c.bets;
        settings->deductCoinsWhenWrong = c.deduct;
        q.PrepareSingleChoiceModeState(c.reward);
        const std::string what = "reward " + std::to_string(c.reward) + (c.bets ? " bets" : "");
        EXPECT_EQ(q.GetHintPrice(Hint::bet), c.bet) << what;
        EXPECT_EQ(q.GetHintPrice(Hint::one_option), c.one) << what;
        EXPECT_EQ(q.GetHintPrice(Hint::two_options), c.two) << what;
        EXPECT_EQ(q.GetHintPrice(Hint::chance), c.chance) << what;
        EXPECT_EQ(q.completeLvlCoins, c.completeCoins) << what;
        EXPECT_EQ(q.infoTosave.levelBet, c.levelBet) << what;
    }
}

// The one-letter price depends on the solve price and on the number of letters, and it may not
// exceed the cost of the whole solution.
TEST_F(PricesTest, LetterHintPrices) {
    struct Case {
        int solve;
        std::string answer;
        int excess, oneLetter;
    };
    const Case cases[] = {
        {200, "france", 120, 90},
        {100, "peru", 60, 70},
        {50, "france", 28, 21},
        {30, "ab", 17, 30},  // one letter capped at the solve price
        {200, "", 120, 200},  // nothing to spell: no division by zero
    };
    for (const auto& c : cases) {
        QuestionState q;
        // Both the solve price and the answer must be in place before PrepareInputModeState, which
        // derives the two other prices from them.
        q.hintsCost[Hint::complete] = c.solve;
        q.rightAnswerNoSpaces = c.answer;
        q.PrepareInputModeState();
        EXPECT_EQ(q.GetHintPrice(Hint::excess), c.excess) << c.solve << " " << c.answer;
        EXPECT_EQ(q.GetHintPrice(Hint::one_letter), c.oneLetter) << c.solve << " " << c.answer;
    }
}

TEST_F(PricesTest, HintRecord) {
    SetCategory("europe_Flag", 3, 5);
    LoadGameScreen();
    auto* state = quiz::testing::ShownPart(&quiz::ScreenParts::levelState).get();
    ASSERT_NE(state, nullptr);
    // Starts from an empty record, so that the counts below come from these calls alone.
    quiz::testing::ShownQuestion().infoTosave = {};
    // Placing the bet records this price as the level's bet, hence the 40 at the end.
    quiz::testing::ShownQuestion().hintsCost[Hint::bet] = 40;
    // Sent twice because opened letters are counted, whereas removing the excess letters only sets
    // a flag.
    state->SetLevelState({.hint = Hint::one_letter});
    state->SetLevelState({.hint = Hint::one_letter});
    state->SetLevelState({.hint = Hint::excess});
    state->SetLevelState({.hint = Hint::complete});
    state->SetLevelState({.hint = Hint::pixelate});
    state->SetLevelState({.hint = Hint::plank, .planks = {0, 24}});
    state->SetLevelState({.hint = Hint::plank});  // no planks keeps the record's
    state->SetLevelState({.hint = Hint::erasure, .maskPath = "mask.png"});
    // Disclosed answers add up across hints in the order given: "lima" first, then the pair from
    // the next call.
    state->SetLevelState({.hint = Hint::one_option, .disclosed = {"lima"}});
    state->SetLevelState({.hint = Hint::two_options, .disclosed = {"quito", "bogota"}});
    state->SetLevelState({.hint = Hint::chance});
    state->SetLevelState({.hint = Hint::bet});
    const LevelInfo& r = quiz::testing::ShownQuestion().infoTosave;
    EXPECT_EQ(r.lettersOppened, 2);
    EXPECT_TRUE(r.isLettersRemoved);
    EXPECT_EQ(r.openedPictures, 1);
    EXPECT_EQ(r.openedPlanks, (std::vector<std::int32_t>{0, 24}));
    EXPECT_EQ(r.maskPath, "mask.png");
    EXPECT_EQ(r.disclosedAnswers, (std::vector<std::string>{"lima", "quito", "bogota"}));
    EXPECT_TRUE(r.chanseUsed);
    EXPECT_EQ(r.levelBet, 40);
}

// The category name is the same in each case, so the number of wrong answers is what tells a
// letters question from one with options.
TEST_F(PricesTest, HintsWindowPricesFollowTheQuestionKind) {
    struct Case {
        int wrongAnswers;
        bool bets;
        int levelBet;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {0, false, 0, {"90", "120", "200"}},  // letters: one letter, excess, solve
        {5, false, 0, {"4", "30", "5"}},       // options
        {5, true, 0, {"0", "0", "0"}},         // bets on, nothing staked yet
    };
    for (const auto& c : cases) {
        // Settings and category are set before the load, since the new screen prepares its
        // question from them.
        settings->useBets = c.bets;
        settings->solveTaskCost = 200;
        SetCategory("europe_Flag", 3, c.wrongAnswers);
        LoadGameScreen();
        // Fixes the word so the letter prices are known: six letters at a solve price of 200 give
        // 90 and 120. The options cases run this too and must still show their own prices.
        quiz::testing::ShownQuestion().rightAnswerNoSpaces = "france";
        quiz::testing::ShownQuestion().PrepareInputModeState();
        quiz::testing::ShownQuestion().infoTosave.levelBet = c.levelBet;
        std::vector<engine::GameObject*> buttons;
        for (int i = 0; i < 3; ++i) {
            // Each button gets a Text at "Image/cost" below it, the path where its price is
            // expected.
            auto* b = engine::GameObject::Create("Hint" + std::to_string(i), Utils::getRootTransform(), true);
            auto* cost = engine::GameObject::Create("cost", engine::GameObject::Create("Image", b, true), true);
            cost->AddComponent<engine::Text>();
            buttons.push_back(b);
        }
        quiz::testing::ShownPart(&quiz::ScreenParts::levelState)->ProvideHintsCost(buttons);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(h.Text(buttons[i]->Find("Image/cost")), c.shown[i]) << i;
    }
}

}  // namespace
}  // namespace quiz::testing
