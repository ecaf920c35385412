// The Letters mode's board on the real game scene.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "core/game_settings.h"
#include "engine/anim/animator.h"
#include "engine/anim/motion.h"
#include "engine/audio/audio_system.h"
#include "content/level_data.h"
#include "loading/localized_text.h"
#include "play/board_letters.h"
#include "play/letter.h"
#include "play/letter_field.h"
#include "play/level_frontend_controller.h"
#include "play/level_state_controller.h"
#include "scene_fixture.h"
#include "support/test_paths.h"
#include "engine/services/translation.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/image.h"
#include "support/shown_session.h"

namespace quiz::testing {
namespace {

using engine::PlayerPrefs;

// Plays the spelling board on the real scene: a test stores a short queue, opens the game on its
// first word, taps tiles or fills fields, steps frames and then reads the fields, the coins and
// the stored queue. OpenWord has to come first, because it sets the screen pointer that the
// tapping and reading helpers use. LanguageBoardTest builds on this with translated names; there
// UseLanguage must run before OpenWord, so that the board is made from the right phrases and
// filler letters.
class LettersTest : public SceneFixture {
  protected:
    // Opens a Letters category whose current question is `answer`.
    void OpenWord(const std::string& answer, int addSecondLineAfter = 12) {
        // Set before the game opens, since the choice between one row and two is made while the
        // board is built.
        settings->addSecondLineAfterXLetters = addSecondLineAfter;
        SetCategory("africa_Letters", 3);
        LevelDataListWrapper q;
        // The two spare words leave the queue unfinished after a solve, so the stored index can be
        // seen moving from 0 to 1.
        for (const std::string& a : {answer, std::string("chad"), std::string("peru")}) {
            LevelData l;
            l.CorrectAnswer = a;
            l.CorrectCountryImage = a;
            q.Levels.push_back(l);
        }
        QuestionQueueStore::Save(category, q);
        OpenGame(3.f);
        screen = quiz::testing::ShownPart(&quiz::ScreenParts::frontend).get();
        // A fatal failure returns from this helper alone; a test that must stop as well wraps the
        // call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_NE(screen, nullptr);
    }
    engine::GameObject* FieldsRow() const { return h.Find("GameCanvas/Level/Letters/Fields"); }
    engine::GameObject* FieldsTwoRows() const {
        return h.Find("GameCanvas/Level/Letters/Fields2Row");
    }
    // Taps the first usable tile showing `letter`.
    void TapLetter(char letter) {
        // A tile already used is not interactable, so a repeated letter, such as the second S of
        // "bissau", goes on to the next tile with that face.
        for (auto& t : screen->letterList) {
            if (t && t->Value() == std::string(1, letter) && t->button() &&
                t->button()->interactable()) {
                Tap(t->gameObject());
                h.StepFrames(1);
                return;
            }
        }
        ADD_FAILURE() << "no tile " << letter;
    }
    void Spell(const std::string& letters) {
        // Works byte by byte, so it suits plain Latin words only. The cast matters because toupper
        // is undefined for negative char values.
        for (char c : letters)
            TapLetter(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    std::string Entry() const {
        std::string out;
        // Empty fields add nothing, while a pre-filled hyphen does show up in the result.
        for (auto& f : screen->letterFieldsList) out += f->Value();
        return out;
    }

    LevelFrontendController* screen = nullptr;
};

TEST_F(LettersTest, HyphenIsPrefilledAndItsTileHidden) {
    OpenWord("guinea-bissau");
    // Six letters, the hyphen and six letters make 13 fields, which puts the hyphen at index 6.
    ASSERT_EQ(screen->letterFieldsList.size(), 13u);
    auto& dash = screen->letterFieldsList[6];
    EXPECT_EQ(dash->Value(), "-");
    EXPECT_FALSE(dash->isEmpty);
    EXPECT_FALSE(dash->image()->enabled());
    int dashTiles = 0;
    for (auto& t : screen->letterList) {
        if (t->Value() != "-") continue;
        ++dashTiles;
        EXPECT_FALSE(t->gameObject()->activeSelf());
        EXPECT_FALSE(t->button()->interactable());
    }
    // The hyphen's tile stays in letterList though hidden, so the count of 24 below includes it.
    EXPECT_EQ(dashTiles, 1);
    EXPECT_EQ(screen->letterList.size(), 24u) << "13 characters get a keyboard of 24";
    // Clearing never empties the pre-filled field.
    Spell("guin");
    Tap(h.Find("GameCanvas/Level/Letters/Input/Clear"));
    h.StepFrames(1);
    EXPECT_EQ(Entry(), "-");
}

TEST_F(LettersTest, TwoWordsOnOneRowLeaveAGap) {
    OpenWord("costa rica", 12);
    // Five and four letters give 9 fields, but the row has 10 children: the gap is a cell of the
    // row and not an entry of letterFieldsList. It follows "costa", hence child 5.
    EXPECT_EQ(screen->letterFieldsList.size(), 9u);
    ASSERT_EQ(FieldsRow()->childCount(), 10);
    auto* gap = FieldsRow()->GetChild(5)->GetComponent<LetterField>();
    EXPECT_FALSE(gap->image()->enabled());
    EXPECT_TRUE(FieldsRow()->activeSelf());
    EXPECT_FALSE(FieldsTwoRows()->activeSelf());
}

TEST_F(LettersTest, LongAnswerTakesTwoRows) {
    OpenWord("bosnia and herzegovina", 12);
    EXPECT_FALSE(FieldsRow()->activeSelf());
    EXPECT_TRUE(FieldsTwoRows()->activeSelf());
    EXPECT_EQ(FieldsRow()->childCount(), 0);
    // 6 + 3 + 11 letters; the gaps and padding cells are children of the grid but are not listed
    // as fields.
    EXPECT_EQ(screen->letterFieldsList.size(), 20u);
    // Both rows as long, padded with blank cells.
    EXPECT_EQ(FieldsTwoRows()->childCount() % 2, 0);
}

TEST_F(LettersTest, DeleteTakesBackTheLastLetterAndClearTakesAll) {
    OpenWord("chad");
    Spell("cha");
    EXPECT_EQ(Entry(), "CHA");
    Tap(h.Find("GameCanvas/Level/Letters/Input/Delete"));
    h.StepFrames(1);
    EXPECT_EQ(Entry(), "CH");
    Tap(h.Find("GameCanvas/Level/Letters/Input/Delete"));
    h.StepFrames(1);
    EXPECT_EQ(Entry(), "C");
    Spell("ha");
    Tap(h.Find("GameCanvas/Level/Letters/Input/Clear"));
    h.StepFrames(1);
    EXPECT_EQ(Entry(), "");
    // Every tile is back on the board.
    for (auto& t : screen->letterList) EXPECT_TRUE(t->button()->interactable()) << t->Value();
}

TEST_F(LettersTest, RightWordAdvancesAndPaysOnce) {
    OpenWord("chad");
    // Zeroed after opening, so the balance below is the reward alone.
    SetCoins(0);
    Spell("chad");
    h.Step(0.5f);
    EXPECT_EQ(QuestionQueueStore::LoadOrEmpty(category).CurrentLevelIndex, 1);
    EXPECT_EQ(gc->Coins(), 10);
    EXPECT_TRUE(h.Find("GameCanvas/Popups/WinPopup")->activeSelf());
    // Gives the finished word more frames in which to be checked again; a second payment would
    // show as 20.
    h.Step(0.5f);
    EXPECT_EQ(gc->Coins(), 10) << "a right word that stays on the board is paid once";
    EXPECT_EQ(CoinsInFile(), 10) << "the word was saved before it was paid";
}

TEST_F(LettersTest, WrongWordShakesTheRowOncePerEntry) {
    OpenWord("chad");
    auto* row = FieldsRow()->GetComponent<engine::Animator>();
    ASSERT_NE(row, nullptr);
    // The right letters in the wrong order: the tiles for them are sure to exist, and the row is
    // full, which is what sets off the check.
    Spell("chda");
    h.StepFrames(1);
    EXPECT_EQ(row->GetCurrentAnimatorStateInfo(0).name, "lettersFieldShake");
    h.Step(0.6f);
    // normalizedTime counts plays of the clip, so a value above 1 means it ran through without
    // being restarted. A replay would have brought it back near 0.
    EXPECT_GT(row->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.f)
        << "no replay while the entry stays";
    Tap(h.Find("GameCanvas/Level/Letters/Input/Delete"));
    h.StepFrames(1);
    Spell("a");
    h.StepFrames(1);
    EXPECT_LT(row->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f)
        << "a new full entry shakes again";
    EXPECT_EQ(PlayerPrefs::GetInt("l_africa_Letters"), 0) << "a wrong word is no mistake";
}

TEST_F(LettersTest, AWrongWordIsHeardShakenAndMarkedOrOnlyMarkedInCalmMotion) {
    struct Case {
        const char* answer;
        const char* wrong;
        bool twoRows, calm;
    };
    // The wrong entries are rearrangements of their answers, so they can be tapped and fill the
    // row exactly. The long one swaps the last two letters, "na" to "an".
    const Case cases[] = {
        {"chad", "chda", false, false},
        {"chad", "chda", false, true},
        {"bosnia and herzegovina", "bosniaandherzegovian", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.answer) + (c.calm ? ", calm motion" : ""));
        engine::Motion::SetReduced(c.calm);
        OpenWord(c.answer, 12);
        engine::GameObject* row = c.twoRows ? FieldsTwoRows() : FieldsRow();
        ASSERT_TRUE(row->activeSelf());
        // Taken before the first tap, as the position that the shake is measured against and must
        // return to.
        const engine::Vec2 rest = row->rectTransform()->anchoredPosition();
        // Drops what was played while the scene opened or in the case before, so an "error" found
        // below belongs to this entry.
        engine::AudioSystem::ClearPlayed();
        Spell(c.wrong);
        const auto sounds = SoundsPlayed();
        EXPECT_NE(std::find(sounds.begin(), sounds.end(), "error"), sounds.end()) << "heard as a wrong pick is";
        // A tenth of a second lands in the middle of the shake.
        h.Step(0.1f);
        const float moved = std::fabs(row->rectTransform()->anchoredPosition().x - rest.x);
        if (c.calm)
            EXPECT_EQ(moved, 0.f) << "calm motion holds the row still";
        else
            EXPECT_GT(moved, 5.f) << "the row shakes";
        EXPECT_NEAR(row->rectTransform()->anchoredPosition().y, rest.y, 0.01f);
        // Marked for a moment, well after the shake is over, then back to normal.
        h.Step(0.7f);
        // About 0.8 seconds after the last tap. Red minus blue shows the mark's warm tint without
        // tying the test to an exact shade.
        const engine::Color marked = screen->letterFieldsList.front()->image()->color();
        EXPECT_GT(marked.r - marked.b, 0.3f) << "the fields are still marked";
        h.Step(1.f);
        const engine::Color after = screen->letterFieldsList.front()->image()->color();
        EXPECT_LT(after.r - after.b, 0.15f) << "and then back to normal";
        // Compared exactly: the shake must leave no drift, or the row would creep sideways with
        // repeated wrong words.
        EXPECT_EQ(row->rectTransform()->anchoredPosition().x, rest.x);
        EXPECT_EQ(PlayerPrefs::GetInt("l_africa_Letters"), 0) << "a wrong word is no mistake";
    }
    // The motion setting is static, so leaving it on would hold the rows still in tests that run
    // later.
    engine::Motion::SetReduced(false);
}

TEST_F(LettersTest, LetterHintsActAndAreCharged) {
    OpenWord("peru");
    SetCoins(1000);
    // The prices are read from the question rather than written out, so the sums below hold when a
    // price changes.
    const int oneLetter = quiz::testing::ShownQuestion().GetHintPrice(Hint::one_letter);
    const int excess = quiz::testing::ShownQuestion().GetHintPrice(Hint::excess);
    const int complete = quiz::testing::ShownQuestion().GetHintPrice(Hint::complete);
    screen->UseHint(Hint::one_letter);
    h.StepFrames(1);
    // The hint fills the first empty field with its right letter and locks it.
    EXPECT_EQ(Entry(), "P");
    EXPECT_TRUE(screen->letterFieldsList[0]->isLocked);
    EXPECT_EQ(gc->Coins(), 1000 - oneLetter);
    EXPECT_EQ(quiz::testing::ShownQuestion().infoTosave.lettersOppened, 1);

    screen->UseHint(Hint::excess);
    h.StepFrames(1);
    int usable = 0;
    // Adds one for each tile that can still be tapped.
    for (auto& t : screen->letterList) usable += t->button()->interactable();
    // E, R, U are still needed; with three characters left up to three others survive.
    EXPECT_GE(usable, 3);
    EXPECT_LE(usable, 3 + 3);
    EXPECT_TRUE(quiz::testing::ShownQuestion().infoTosave.isLettersRemoved);
    EXPECT_EQ(gc->Coins(), 1000 - oneLetter - excess);

    screen->UseHint(Hint::complete);
    h.Step(0.5f);
    // Three hints are paid for, and the word completed by the last one still earns the usual 10.
    EXPECT_EQ(gc->Coins(), 1000 - oneLetter - excess - complete + 10);
    EXPECT_EQ(QuestionQueueStore::LoadOrEmpty(category).CurrentLevelIndex, 1);
}

// Boards in the game's language, from the shipped term tables and letters.
struct BoardCase {
    // Serves both as the file name under i18n and as the language name given to Translation.
    const char* language;  // term table
    const char* content;   // content asset
    // The key of the phrase to translate, and also the CorrectAnswer stored in the queue.
    const char* id;
};

class LanguageBoardTest : public LettersTest {
  protected:
    using Case = BoardCase;
    // Drawn, so that each board can be looked at in <build>/shots/letters_*.png.
    static void SetUpTestSuite() { backend = "software"; }
    // The backend is static, so without this the suites that follow in the same process would draw
    // as well.
    static void TearDownTestSuite() { backend = "null"; }
    void Shoot(const Case& c) {
        std::string file = std::string(testpaths::kBinaryDir) + "/shots/letters_" + c.content + "_" + c.id + ".png";
        // "cote d'ivoire" becomes "cote_d_ivoire". This runs before the folder is made, so that
        // folder and file use the same path.
        for (char& ch : file)
            if (ch == ' ' || ch == '\'') ch = '_';
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        EXPECT_TRUE(h.Screenshot(file)) << file;
    }
    // Switches the phrase tables and the filler letters to the language; returns
    // the name the board must spell.
    std::string UseLanguage(const Case& c) {
        std::ifstream table(std::string(GEOQUIZ_ASSET_DIR) + "/i18n/" + c.language + ".json");
        std::stringstream text;
        text << table.rdbuf();
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(engine::Translation::LoadTable(c.language, text.str()).ok());
        engine::Translation::SetLanguage(c.language);
        std::ifstream content(std::string(GEOQUIZ_ASSET_DIR) + "/details/localizations/" + c.content + ".json");
        // A missing or malformed file makes parse throw, which ends the test.
        const auto data = nlohmann::json::parse(content);
        // Tests call this once per board; without the clear, Russian letters would still pass as
        // valid tiles on a French board.
        alphabet.clear();
        for (const auto& l : data.at("randomLetters")) alphabet.push_back(l.get<std::string>());
        gc->InstallContent({}, {}, {}, alphabet);
        return engine::Translation::Get(c.id);
    }
    // Fills the empty fields with the faces of `word`'s letters, as taps would.
    void Enter(const std::string& word) {
        // Writes to the fields directly instead of tapping, so an entry may hold letters that the
        // keyboard lacks, such as the Latin "GREECE" on a Russian board.
        std::vector<std::string> letters;
        // Spaces, hyphens and apostrophes are dropped here: they have no field to fill or already
        // stand in theirs. Splitting by glyph keeps an accented letter of several bytes whole.
        for (const auto& g : SplitGlyphs(TileFace(word)))
            if (IsBoardLetter(g)) letters.push_back(g);
        size_t next = 0;
        for (auto& f : screen->letterFieldsList) {
            // Pre-filled fields are passed over without using up a letter, and surplus letters are
            // ignored.
            if (!f->isEmpty || next >= letters.size()) continue;
            f->SetValue(letters[next++]);
            f->isEmpty = false;
        }
        // Lets the word check run on the filled row, as it would after a tap.
        h.StepFrames(2);
    }
    std::vector<std::string> alphabet;
};

// The punctuation of an id can differ from that of the name on the board: "papua new guinea" has
// two spaces, its French name two hyphens. Fields therefore have to come from the translation.
const BoardCase kBoards[] = {
    {"Russian", "russian", "greece"},
    {"Russian", "russian", "cote d'ivoire"},
    {"Russian", "russian", "papua new guinea"},
    {"French", "french", "cote d'ivoire"},
    {"French", "french", "papua new guinea"},
    {"Spanish", "spanish", "guinea-bissau"},
    {"German", "german", "saint vincent and the grenadines"},
};

TEST_F(LanguageBoardTest, BoardsSpellTheShownNameAndAreSolvedByTappingTheirTiles) {
    for (const auto& c : kBoards) {
        SCOPED_TRACE(std::string(c.language) + " " + c.id);
        const std::string name = UseLanguage(c);
        ASSERT_FALSE(name.empty());
        ASSERT_NO_FATAL_FAILURE(OpenWord(c.id));
        // The faces a tile may show: the language's own letters first, then the letters of the
        // answer, added in the loop over the fields.
        std::set<std::string> letters;
        for (const auto& a : alphabet) letters.insert(TileFace(a));
        // Fields: every character of the name but the spaces; what is not a letter
        // stands in its field already.
        std::vector<std::string> expected;
        for (const auto& g : SplitGlyphs(TileFace(name)))
            if (g != " ") expected.push_back(g);
        // Fatal on a mismatch, because the loop below uses one index for both lists.
        ASSERT_EQ(screen->letterFieldsList.size(), expected.size()) << name;
        for (size_t i = 0; i < expected.size(); ++i) {
            auto& f = screen->letterFieldsList[i];
            if (IsBoardLetter(expected[i])) {
                EXPECT_TRUE(f->isEmpty) << name << " field " << i;
                letters.insert(expected[i]);
            } else {
                EXPECT_EQ(f->Value(), expected[i]) << name << " field " << i;
            }
        }
        // Every tile the player can tap is a letter of the answer or of the language.
        for (auto& t : screen->letterList)
            if (t->gameObject()->activeSelf()) {
                EXPECT_TRUE(letters.count(t->Value())) << name << ": tile " << t->Value();
            }
        h.Step(0.5f);
        // The whole answer is on screen, however long the name.
        const engine::Rect screenRect = h.Find("GameCanvas")->rectTransform()->WorldRect();
        for (auto& f : screen->letterFieldsList) {
            const engine::Rect cell = f->gameObject()->rectTransform()->WorldRect();
            // Half a unit of slack allows for rounding; the check covers the width only.
            EXPECT_TRUE(cell.xMin() >= screenRect.xMin() - 0.5f && cell.xMax() <= screenRect.xMax() + 0.5f)
                << name << ": a field lies off screen";
        }
        Shoot(c);
        // Tapping the name's letters in order solves it.
        SetCoins(0);
        for (const auto& g : expected) {
            if (!IsBoardLetter(g)) continue;
            bool tapped = false;
            // Takes the first free tile with this face and stops, so a letter that occurs twice
            // uses two tiles. Going through without a tap means that the keyboard cannot spell the
            // name.
            for (auto& t : screen->letterList) {
                if (t->Value() != g || !t->button()->interactable() || !t->gameObject()->activeSelf()) continue;
                Tap(t->gameObject());
                h.StepFrames(1);
                tapped = true;
                break;
            }
            ASSERT_TRUE(tapped) << name << ": no tile " << g;
        }
        h.Step(0.5f);
        EXPECT_EQ(QuestionQueueStore::LoadOrEmpty(category).CurrentLevelIndex, 1) << name;
        EXPECT_EQ(gc->Coins(), 10) << name;
        EXPECT_EQ(h.Text("GameCanvas/Popups/WinPopup/Main/Answer"), name) << "the win popup names what was spelled";
    }
}

TEST_F(LanguageBoardTest, TheWordCheckAcceptsExactlyTheShownName) {
    struct Word {
        BoardCase board;
        const char* entry;
        bool right;
    };
    // Near misses stand beside accepted spellings: "Guinee" fails and "Guinée" passes, so accents
    // count, and the English identifier is refused where the board shows a translation.
    const Word words[] = {
        {{"Russian", "russian", "greece"}, "GREECE", false},  // the identifier, in Latin letters
        {{"Russian", "russian", "greece"}, "Греция", true},
        {{"French", "french", "cote d'ivoire"}, "Cote d'Ivoire", false},  // the accent matters
        {{"French", "french", "cote d'ivoire"}, "Côte d'Ivoire", true},
        {{"French", "french", "papua new guinea"}, "Papouasie-Nouvelle-Guinee", false},
        {{"French", "french", "papua new guinea"}, "Papouasie-Nouvelle-Guinée", true},
    };
    for (const auto& w : words) {
        SCOPED_TRACE(w.entry);
        UseLanguage(w.board);
        // Stores a fresh queue at index 0, so a word solved in one case does not carry over into
        // the next.
        ASSERT_NO_FATAL_FAILURE(OpenWord(w.board.id));
        Enter(w.entry);
        h.Step(0.5f);
        // The index moves on only when the entry was accepted, so it tells right from wrong
        // without looking at the popup.
        EXPECT_EQ(QuestionQueueStore::LoadOrEmpty(category).CurrentLevelIndex, w.right ? 1 : 0);
    }
}

}  // namespace
}  // namespace quiz::testing
