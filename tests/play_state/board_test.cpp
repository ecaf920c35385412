// Letter input and the letter hints on a board built from the real templates.
#include <algorithm>

#include "engine/core/random.h"
#include "play/board_letters.h"
#include "play/level_state_controller.h"
#include "play_fixture.h"
#include "engine/ui/button.h"
#include "support/shown_session.h"

namespace quiz::testing {
namespace {

// Plays a letter board by hand: the fixture's BuildBoard turns an answer and a keyboard string
// into fields and tiles, Place taps a tile by its index, and Entry reads back what the fields
// spell. The hint helpers work on the same fields and tiles plus a list of the answer letters
// still to be revealed. That list shrinks with each reveal, so a test passes one list through all
// its calls. Revealed fields are locked, and clearing leaves them alone.
class BoardTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        SetCategory("europe_Letters");
        LoadGameScreen();
    }
    // The index follows the keyboard string given to BuildBoard, so tile 4 of "urepxx" is an x.
    void Place(size_t tile) { Utils::LetterClick(tiles[tile].get(), fields); }
    // Converts to tile faces before splitting, because the fields hold faces: a "b" in the answer
    // is "B" on its tile.
    static std::vector<std::string> List(const std::string& s) { return SplitGlyphs(TileFace(s)); }
    // A placed tile stops being interactable, so this counts the tiles the player can still tap.
    size_t Interactable() const {
        return static_cast<size_t>(std::count_if(tiles.begin(), tiles.end(), [](const auto& t) {
            return t->button()->interactable();
        }));
    }
};

TEST_F(BoardTest, DeleteRemovesTheLastPlacedLetterThenStops) {
    BuildBoard("chad", "chad");
    Place(0);
    Place(1);
    ASSERT_EQ(Entry(), "ch");
    EXPECT_FALSE(tiles[0]->button()->interactable());

    Utils::ClearField(fields);
    EXPECT_EQ(Entry(), "c");
    EXPECT_TRUE(tiles[1]->button()->interactable());
    // The last-letter mark has to move back with each removal, or the next one would start from an
    // empty field.
    EXPECT_TRUE(fields[0]->isLast);
    Utils::ClearField(fields);
    EXPECT_EQ(Entry(), "");
    // A further delete on an empty board has to be harmless.
    Utils::ClearField(fields);
    EXPECT_EQ(Entry(), "");
    EXPECT_TRUE(std::all_of(fields.begin(), fields.end(), [](const auto& f) { return f->isEmpty; }));
}

TEST_F(BoardTest, TapWithEveryFieldFullChangesNothing) {
    BuildBoard("ab", "abx");
    Place(0);
    Place(1);
    // The third tap finds no free field, so the x tile must stay usable instead of being spent.
    Place(2);
    EXPECT_EQ(Entry(), "ab");
    EXPECT_TRUE(tiles[2]->button()->interactable());
}

TEST_F(BoardTest, RevealedLettersSurviveClearing) {
    BuildBoard("peru", "urepxx");
    auto answer = List("peru");
    Place(4);  // a wrong letter in the first field goes back first
    Utils::RevealOneLetter(fields, tiles, answer);
    Utils::RevealOneLetter(fields, tiles, answer);
    // The two reveals locked p and e in the first fields, so this u lands in the third and the
    // entry reads "peu".
    Place(0);
    EXPECT_EQ(Entry(), "peu");
    Utils::ClearAll(fields);
    EXPECT_EQ(Entry(), "pe");
    EXPECT_TRUE(fields[0]->isLocked && fields[1]->isLocked);
    // Reveals took p and e off the front of the list, and clearing the board does not put them
    // back.
    EXPECT_EQ(answer, List("ru"));
    EXPECT_TRUE(tiles[4]->button()->interactable());
}

TEST_F(BoardTest, RevealSkipsPrefilledCharacters) {
    BuildBoard("guinea-bissau", "guinea-bissauxyzwqkjvxy");
    tiles[6]->button()->SetInteractable(false);  // the hidden "-" tile
    auto answer = List("guinea-bissau");
    for (int i = 0; i < 7; ++i) Utils::RevealLetter(fields, tiles, answer);
    // The seventh reveal is the "b" after the pre-filled "-", in its own field.
    EXPECT_EQ(Entry(), "guinea-b");
    // Field 6 holds the "-", so the b belongs in field 7; writing it over the separator would
    // shift the rest of the word.
    EXPECT_EQ(fields[7]->Value(), "B");
}

TEST_F(BoardTest, SolveFillsTheWholeAnswer) {
    struct Case {
        std::string answer;
        int revealedBefore;
        int placedBefore;
    };
    const Case cases[] = {{"guinea-bissau", 0, 0}, {"guinea-bissau", 2, 0}, {"peru", 1, 2}};
    for (const auto& c : cases) {
        BuildBoard(c.answer, c.answer + "xyzw");
        auto answer = List(c.answer);
        for (int i = 0; i < c.revealedBefore; ++i) Utils::RevealOneLetter(fields, tiles, answer);
        // Counts back from the end of the keyboard, so for "peru" the fillers w and z are placed
        // and the solve has to replace wrong letters.
        for (int i = 0; i < c.placedBefore; ++i) Place(tiles.size() - 1 - static_cast<size_t>(i));
        Utils::debugg(fields, tiles, answer);
        EXPECT_EQ(Entry(), c.answer) << c.answer << " after " << c.revealedBefore << " reveals";
        EXPECT_TRUE(std::all_of(fields.begin(), fields.end(), [](const auto& f) { return f->isLocked; }));
        // Every field is locked after the solve, so clearing must not remove a single letter.
        Utils::ClearAll(fields);
        EXPECT_EQ(Entry(), c.answer);
        engine::GameObject::DestroyImmediate(board);
    }
}

TEST_F(BoardTest, ExcessKeepsTheAnswerAndAtMostTheLimitOfOthers) {
    struct Case {
        std::string answer, extra;
        int revealed;
        size_t limit;
    };
    const Case cases[] = {
        {"peru", "abcdfghijklm", 0, 2},
        {"abc", "xyzwqkjvnmlopst", 0, 3},
        {"argentina", "xyzwqkjbcdfhlmopsuv", 0, 1},
        {"argentina", "xyzwqkjbcdfhlmopsuv", 2, 2},  // 7 characters left: limit 2
    };
    for (const auto& c : cases) {
        // Several seeds are tried because the limits must hold whichever fillers the random choice
        // leaves behind.
        for (std::uint32_t seed = 1; seed <= 8; ++seed) {
            engine::Random::InitState(seed);
            BuildBoard(c.answer, c.answer + c.extra);
            auto answer = List(c.answer);
            for (int i = 0; i < c.revealed; ++i) Utils::RevealOneLetter(fields, tiles, answer);
            const size_t before = Interactable();
            Utils::RemoveWrongLetters(fields, tiles, answer);
            // The keyboard begins with the answer, so tile i carries answer letter i; the tiles of
            // revealed letters are already spent and are skipped.
            for (size_t i = c.revealed; i < c.answer.size(); ++i)
                EXPECT_TRUE(tiles[i]->button()->interactable()) << c.answer << " lost an answer tile " << i;
            // The list holds only unrevealed letters, 7 for "argentina" after two reveals. Should
            // an answer tile go missing, the unsigned subtraction could wrap to a huge number,
            // which also fails the limit below.
            const size_t others = Interactable() - answer.size();
            EXPECT_LE(others, c.limit) << c.answer << " seed " << seed;
            EXPECT_LT(Interactable(), before);
            engine::GameObject::DestroyImmediate(board);
        }
    }
}

TEST_F(BoardTest, TapClearsThePauseFlag) {
    BuildBoard("ab", "ab");
    // Set by hand so that the tap alone can be what clears it.
    quiz::testing::ShownQuestion().isPaused = true;
    Place(0);
    EXPECT_FALSE(quiz::testing::ShownQuestion().isPaused);
    EXPECT_TRUE(Played("blup"));
}

}  // namespace
}  // namespace quiz::testing
