// The Flag, Capital and Country modes on the real game scene.
#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "core/game_settings.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "content/level_data.h"
#include "play/chose_an_answer_manager.h"
#include "play/level_frontend_controller.h"
#include "play/level_state_controller.h"
#include "scene_fixture.h"
#include "engine/json/value.h"
#include "engine/storage/player_prefs.h"
#include "support/test_paths.h"
#include "engine/assets/resources.h"
#include "engine/gfx/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "support/shown_session.h"

namespace quiz::testing {
namespace {

using engine::PlayerPrefs;

// Drives the Flag, Capital and Country question modes through the real game scene: each test picks
// a category, usually plants a question queue and a coin balance, opens the game, taps buttons or
// buys hints, steps time, and then checks the result. Results are read from several places that
// must agree: the stored queue, PlayerPrefs, the live question record, the controller's coins and
// the on-screen texts. Category, queue, coins and settings go in before OpenGame, because the
// tests expect the opened question to reflect them. Frame steps check immediate effects, while
// longer steps let animations and popups play out.
class MultipleChoiceTest : public SceneFixture {
  protected:
    // Reads the store afresh on each call, so an assertion sees what the game has saved by then
    // rather than an older copy.
    LevelDataListWrapper Queue() const { return QuestionQueueStore::LoadOrEmpty(category); }
    // Returns a reference to one static object that the next call overwrites. A reference held
    // across a second call changes under its holder, and after a right answer the next call yields
    // the following question, so copy whatever must outlive the tap.
    const LevelData& Current() const {
        static LevelData q;
        q = Queue().Levels.at(static_cast<std::size_t>(Queue().CurrentLevelIndex));
        return q;
    }
    // A queue of five European flag questions with fixed options.
    LevelDataListWrapper StoreFlagQueue(int index) {
        // Call this after SetCategory, since the queue is saved under the current category, and
        // before OpenGame, which is expected to pick it up. Each question takes the first three
        // other ids as its wrong options: france gets germany, italy and spain, while spain gets
        // france, germany and italy. The fixed options keep the expected labels independent of any
        // random choice.
        LevelDataListWrapper q;
        const char* ids[] = {"france", "germany", "italy", "spain", "poland"};
        for (const char* id : ids) {
            LevelData l;
            l.CorrectAnswer = id;
            l.CorrectCountryImage = id;
            for (const char* w : ids)
                if (std::string(w) != id && l.WrongAnswers.size() < 3) l.WrongAnswers.push_back(w);
            q.Levels.push_back(l);
        }
        // The index is zero-based: 0 asks france and 4 asks poland, the last question.
        q.CurrentLevelIndex = index;
        QuestionQueueStore::Save(category, q);
        return q;
    }
    std::set<std::string> Labels() const {
        std::set<std::string> out;
        // A set drops order and duplicates, so comparing with it ignores how the buttons are
        // arranged, and a repeated option shows up as a missing label.
        for (auto* b : ShownAnswers()) out.insert(Label(b));
        return out;
    }
};

TEST_F(MultipleChoiceTest, CapitalQuestionOffersSixDistinctCapitalsWithOneRight) {
    for (const char* key : {"europe_Capital", "all_Capital"}) {
        SCOPED_TRACE(key);
        // Wipes the stored state of the previous key, so the second category does not start from
        // leftovers of the first.
        PlayerPrefs::DeleteAll();
        SetCategory(key);
        OpenGame();
        const auto shown = ShownAnswers();
        ASSERT_EQ(shown.size(), 6u);
        const LevelData& q = Current();
        std::set<std::string> labels;
        int right = 0;
        for (auto* b : shown) {
            labels.insert(Label(b));
            // Compares display names because buttons carry translated text, while the queue holds
            // ids. Counting over the buttons rather than the set also catches a right answer
            // offered twice.
            if (Label(b) == DisplayName(q.CorrectAnswer)) ++right;
        }
        // Six buttons with six different labels means no capital is repeated; a duplicate would
        // leave five in the set.
        EXPECT_EQ(labels.size(), 6u);
        EXPECT_EQ(right, 1);
        EXPECT_EQ(Label(RightAnswer()), DisplayName(q.CorrectAnswer));
        // The flag and the name of the country whose capital is asked.
        EXPECT_EQ(h.Text("GameCanvas/Level/Task/TextArea/Text"),
                  DisplayName(q.CorrectCountryImage));
        EXPECT_TRUE(h.Find("GameCanvas/Level/Task/TextArea")->activeSelf());
        EXPECT_EQ(PlayerPrefs::GetString("curcor"), q.CorrectAnswer);
    }
}

TEST_F(MultipleChoiceTest, NoWrongCapitalBelongsToTheSameCountry) {
    // Over every question of the merged list, where "russia" sits in two regions
    // with two capitals: no option repeats, and no wrong one is the country's own.
    SetCategory("all_Capital");
    OpenGame();
    auto* mc = quiz::testing::ShownPart(&quiz::ScreenParts::options).get();
    ASSERT_NE(mc, nullptr);
    // Without this check an empty list would skip the loop below and the test would pass having
    // examined nothing.
    ASSERT_FALSE(mc->countries.empty());
    for (std::size_t i = 0; i < mc->countries.size(); ++i) {
        // Asks for the options by list position, so the whole merged list is covered without
        // playing through it.
        const auto wrong = mc->GetWrongAnswers(i);
        EXPECT_EQ(std::set<std::string>(wrong.begin(), wrong.end()).size(), wrong.size());
        // countries and capitals are parallel lists matched by index. The scan includes j == i, so
        // it rejects the question's own right answer among the wrong ones as well as another
        // capital listed for the same country. Both russia entries therefore get checked against
        // both capitals.
        for (std::size_t j = 0; j < mc->countries.size(); ++j) {
            if (mc->countries[j] != mc->countries[i]) continue;
            EXPECT_EQ(std::count(wrong.begin(), wrong.end(), mc->capitals[j]), 0)
                << mc->countries[i] << " offered " << mc->capitals[j] << " as wrong";
        }
    }
}

TEST_F(MultipleChoiceTest, NoNameIsBrokenBetweenItsLettersOnAnAnswerButton) {
    // Every word of every country and capital name, in every language, fits the
    // width of an answer button on a line of its own (the label shrinks instead).
    // Long hyphenated compounds are left out: lines break only at spaces.
    for (const char* key : {"europe_Flag", "europe_Capital"}) {
        SCOPED_TRACE(key);
        PlayerPrefs::DeleteAll();
        SetCategory(key);
        OpenGame();
        // One label per mode serves for all the words. The texts are swapped on a live button, so
        // its real width and font settings decide the line count.
        auto* label = ShownAnswers().at(0)->FindChild("a_text")->GetComponent<engine::Text>();
        for (const char* language : {"English", "German", "French", "Spanish", "Portuguese", "Russian"}) {
            std::ifstream in(std::string(testpaths::kTestDir) + "/../assets/i18n/" + language + ".json");
            std::stringstream text;
            text << in.rdbuf();
            auto names = engine::json::Parse(text.str());
            // Stops if a language file is absent or malformed; otherwise the loop over its members
            // would have nothing valid to read.
            ASSERT_TRUE(names.ok()) << language;
            for (const auto& m : names.value().Members()) {
                // Splits the name at whitespace and tests each word alone, because a break between
                // words is allowed and only a break inside one is an error.
                std::istringstream words(m.value.AsString());
                for (std::string word; words >> word;) {
                    // Both conditions must hold for a skip: a long word without a hyphen is still
                    // tested, and so is a short compound such as "Guinea-Bissau" with its 13
                    // characters.
                    if (word.find('-') != std::string::npos && word.size() > 20) continue;
                    label->SetText(word);
                    EXPECT_EQ(label->lineCount(), 1) << language << ": \"" << word << "\" of " << m.key;
                }
            }
        }
    }
}

TEST_F(MultipleChoiceTest, CountryQuestionShowsFourFlagsWithoutLabels) {
    SetCategory("sa_Country");
    OpenGame();
    const auto shown = ShownAnswers();
    ASSERT_EQ(shown.size(), 4u);
    const LevelData& q = Current();
    std::set<std::string> flags;
    for (auto* b : shown) {
        auto* label = b->FindChild("a_text")->GetComponent<engine::Text>();
        // The label is transparent, not removed, so its text still identifies which country a flag
        // button stands for in the checks below.
        EXPECT_EQ(label->color().a, 0.f) << Label(b);
        auto* flag = b->FindChild("Flag");
        ASSERT_TRUE(flag->activeSelf());
        EXPECT_NE(flag->GetComponent<engine::Image>()->sprite(), nullptr) << Label(b);
        flags.insert(Label(b));
    }
    std::set<std::string> expected{DisplayName(q.CorrectAnswer)};
    for (const auto& w : q.WrongAnswers) expected.insert(DisplayName(w));
    // Set equality over four buttons covers both directions: no expected country is missing and no
    // stray one is shown.
    EXPECT_EQ(flags, expected);
    EXPECT_EQ(h.Text("GameCanvas/Level/Task/CountryText"), DisplayName(q.CorrectAnswer));
    // In this mode the question is the country's name, so the task picture must be fully
    // transparent even though its object remains in the scene.
    EXPECT_EQ(
        h.Find("GameCanvas/Level/Task/Picture/TaskImage")->GetComponent<engine::Image>()->color().a,
        0.f);
}

TEST_F(MultipleChoiceTest, StoredQueueShowsItsQuestionWithTheStoredOptions) {
    SetCategory("europe_Flag", 5);
    // Index 3 is spain, so the options must be spain, france, germany and italy. The returned copy
    // is the reference for the unchanged-queue check at the end.
    const auto stored = StoreFlagQueue(3);
    OpenGame();
    const LevelData& q = stored.Levels[3];
    std::set<std::string> expected{DisplayName(q.CorrectAnswer)};
    for (const auto& w : q.WrongAnswers) expected.insert(DisplayName(w));
    EXPECT_EQ(Labels(), expected);
    EXPECT_EQ(PlayerPrefs::GetString("curcor"), "spain");
    // The counter is one-based: stored index 3 of five questions reads "4/5".
    EXPECT_EQ(h.Text("GameCanvas/TopBar/TaskLevel"), "4/5");
    auto* img = h.Find("GameCanvas/Level/Task/Picture/TaskImage")->GetComponent<engine::Image>();
    EXPECT_NE(img->sprite(), nullptr);
    EXPECT_EQ(QuestionQueueStore::LoadOrEmpty(category), stored)
        << "opening must not change the stored queue";
    EXPECT_FALSE(h.LogContains("scenes/game")) << "the scene loads cleanly: " << h.LastLogLine();
}

TEST_F(MultipleChoiceTest, RightPickAdvancesPaysAndMovesOn) {
    SetCategory("europe_Flag", 5);
    StoreFlagQueue(1);
    SetCoins(100);
    OpenGame();
    // Forgets the sounds made while opening, so the counts below concern the tap alone.
    engine::AudioSystem::ClearPlayed();
    Tap(RightAnswer());
    h.StepFrames(1);
    // Progress and payment are due within a frame of the tap, ahead of the animation: the index
    // goes from 1 to 2 and the coins from 100 to 110. The trill and the win popup come later,
    // which is why the sound count is 0 here and 1 after the longer step.
    EXPECT_EQ(Queue().CurrentLevelIndex, 2);
    EXPECT_EQ(gc->Coins(), 110);
    EXPECT_TRUE(AnimFlag(RightAnswer(), "ClickedRight"));
    auto sounds = SoundsPlayed();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "trill"), 0);
    h.Step(1.2f);
    sounds = SoundsPlayed();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "trill"), 1);
    EXPECT_TRUE(h.Find("GameCanvas/Popups/WinPopup")->activeSelf());
}

TEST_F(MultipleChoiceTest, RightPickEarnsThenSavesSoTheFileHoldsTheNewBalance) {
    SetCategory("europe_Flag", 5);
    StoreFlagQueue(1);
    SetCoins(100);
    OpenGame();
    Tap(RightAnswer());
    h.StepFrames(1);
    // Reads the balance from the file rather than from the controller. If saving came before
    // earning, the controller would show 110 while the file still held 100.
    EXPECT_EQ(CoinsInFile(), 110);
}

TEST_F(MultipleChoiceTest, FastTapsDuringTheHandlingAnswerOnceAndPayOnce) {
    SetCategory("europe_Flag", 5);
    StoreFlagQueue(0);
    SetCoins(0);
    OpenGame();
    // Keeps the pointer so that each later tap hits this same button, not whichever button is
    // right by then.
    auto* right = RightAnswer();
    // Three taps land in the same frame, one during the animation and one after it. Together they
    // must move the index from 0 to 1 and pay 10 once; paying for each tap would give 50.
    Tap(right);
    Tap(right);
    Tap(right);
    h.Step(0.1f);
    Tap(right);
    h.Step(1.5f);
    Tap(right);
    h.StepFrames(2);
    EXPECT_EQ(Queue().CurrentLevelIndex, 1);
    EXPECT_EQ(gc->Coins(), 10);
}

TEST_F(MultipleChoiceTest, RightAnswerClearsTheHintRecord) {
    SetCategory("europe_Flag", 5);
    StoreFlagQueue(0);
    // Plants a used hint record before the scene opens, as if the question had been left halfway.
    // The disclosed entry is the shown label "Germany", not the id "germany", and it is one of the
    // wrong options for france.
    gc->CurrentCategory.savedData.chanseUsed = true;
    gc->CurrentCategory.savedData.levelBet = 30;
    gc->CurrentCategory.savedData.disclosedAnswers = {"Germany"};
    OpenGame();
    Tap(RightAnswer());
    h.StepFrames(2);
    // Two records are checked: the live question's own, right after the answer, and later the
    // category's savedData. A leftover in either would carry a spent hint or an old bet into the
    // next question.
    const LevelInfo& live = quiz::testing::ShownQuestion().infoTosave;
    EXPECT_FALSE(live.chanseUsed);
    EXPECT_EQ(live.levelBet, 0);
    EXPECT_TRUE(live.disclosedAnswers.empty());
    // The next question starts clean.
    h.Step(1.5f);
    EXPECT_TRUE(gc->CurrentCategory.savedData.disclosedAnswers.empty());
    EXPECT_FALSE(gc->CurrentCategory.savedData.chanseUsed);
}

TEST_F(MultipleChoiceTest, ThreeWrongPicksOpenTheLossScreenAndKeepItPending) {
    SetCategory("europe_Flag", 5);
    StoreFlagQueue(0);
    OpenGame();
    for (int i = 0; i < 3; ++i) {
        // Each round picks a different wrong option, because tapping the same one again costs
        // nothing. The 1.3 second step lets one pick finish before the next tap.
        Tap(WrongAnswer(i));
        h.Step(1.3f);
        if (i < 2) {
            EXPECT_EQ(h.Text("GameCanvas/TopBar/Lives/Text"), std::to_string(2 - i) + "/3");  // lives left
        }
    }
    EXPECT_TRUE(h.Find("GameCanvas/Popups/LoseScreen")->activeSelf());
    // This key counts mistakes, while the top bar shows lives left, so the two run in opposite
    // directions: after the first pick the key holds 1 and the bar reads "2/3".
    EXPECT_EQ(PlayerPrefs::GetInt("l_europe_Flag"), 3);
    EXPECT_EQ(Queue().CurrentLevelIndex, 0) << "a wrong pick does not advance";
}

TEST_F(MultipleChoiceTest, ContinueFromTheLossScreenCosts250Coins) {
    struct Case {
        int coins;
        bool continues;
    };
    // The two balances sit on either side of the price: 250 pays exactly and leaves 0, while 249
    // is one coin short.
    for (const Case& c : {Case{250, true}, Case{249, false}}) {
        SCOPED_TRACE(c.coins);
        PlayerPrefs::DeleteAll();
        SetCategory("europe_Flag", 5);
        StoreFlagQueue(0);
        // Two mistakes are already on record, so the single wrong pick below is the third and
        // opens the loss screen. This must follow DeleteAll, which would erase it.
        PlayerPrefs::SetInt("l_europe_Flag", 2);
        SetCoins(c.coins);
        OpenGame();
        Tap(WrongAnswer());
        h.Step(1.3f);
        ASSERT_TRUE(h.Find("GameCanvas/Popups/LoseScreen")->activeSelf());
        // Usable exactly when affordable; otherwise it says what is missing.
        EXPECT_EQ(*h.Interactable(h.Find("GameCanvas/Popups/LoseScreen/Panel/ContinueButton")), c.continues);
        if (!c.continues) {
            EXPECT_EQ(h.Text("GameCanvas/Popups/LoseScreen/Panel/ContinueButton/Label"), "Coins missing: 1");
        }
        // Taps in both cases: with 249 coins the tap must change nothing, leaving the balance and
        // the loss screen as they were.
        Tap(h.Find("GameCanvas/Popups/LoseScreen/Panel/ContinueButton"));
        h.Step(1.2f);
        EXPECT_EQ(gc->Coins(), c.continues ? 0 : c.coins);
        EXPECT_EQ(h.Find("GameCanvas/Popups/LoseScreen")->activeSelf(), !c.continues);
        if (c.continues) {
            // The same question goes on and can be answered.
            Tap(RightAnswer());
            h.StepFrames(2);
            EXPECT_EQ(Queue().CurrentLevelIndex, 1);
        }
    }
}

TEST_F(MultipleChoiceTest, LastQuestionCompletesTheCategory) {
    SetCategory("europe_Flag", 5);
    // Index 4 is the last of the five questions, so a right answer has no next question to move
    // to.
    StoreFlagQueue(4);
    OpenGame();
    Tap(RightAnswer());
    h.StepFrames(2);
    EXPECT_TRUE(h.Find("GameCanvas/Popups/CompleteScreen")->activeSelf());
    // The completion mark is expected at once, but the queue is removed from storage only by the
    // end of the longer step, so its absence is checked after that.
    EXPECT_EQ(PlayerPrefs::GetInt("comp_europe_Flag"), 1);
    h.Step(1.6f);
    EXPECT_FALSE(PlayerPrefs::HasKey(QuestionQueueStore::Key(category)));
}

TEST_F(MultipleChoiceTest, OptionHintsTakeTheirPriceAndAct) {
    SetCategory("europe_Capital");
    SetCoins(500);
    OpenGame();
    auto* screen = quiz::testing::ShownPart(&quiz::ScreenParts::frontend).get();
    ASSERT_NE(screen, nullptr);
    const int one = quiz::testing::ShownQuestion().GetHintPrice(Hint::one_option);
    const int two = quiz::testing::ShownQuestion().GetHintPrice(Hint::two_options);
    EXPECT_EQ(one, 4);
    EXPECT_EQ(two, 30);

    // Counts the options carrying the WrongHide flag. Hidden buttons still appear in ShownAnswers,
    // so the total grows across hints instead of resetting.
    auto hidden = [&] {
        int n = 0;
        for (auto* b : ShownAnswers()) n += AnimFlag(b, "WrongHide");
        return n;
    };
    // one_option: two presses remove two options and close the window; a third
    // would remove nothing and is not sold.
    h.Find("GameCanvas/Popups/HintsPopup")->SetActive(true);
    h.StepFrames(1);
    for (int press = 1; press <= 3; ++press) {
        screen->UseHint(Hint::one_option);
        h.StepFrames(1);
        // The third press must leave both numbers alone: hidden goes 1, 2, 2 and the coins go 496,
        // 492, 492.
        EXPECT_EQ(hidden(), std::min(press, 2)) << "press " << press;
        EXPECT_EQ(gc->Coins(), 500 - std::min(press, 2) * one) << "press " << press;
    }
    EXPECT_FALSE(h.Find("GameCanvas/Popups/HintsPopup")->activeSelf());
    // Removed options are also written to the question's record, one entry for each of the two
    // sales.
    EXPECT_EQ(quiz::testing::ShownQuestion().infoTosave.disclosedAnswers.size(), 2u);
    EXPECT_FALSE(AnimFlag(RightAnswer(), "WrongHide"));

    // two_options in a Capital category hides three more.
    screen->UseHint(Hint::two_options);
    h.StepFrames(1);
    // Two from the single removals plus three here makes all five wrong options of a six-option
    // question. The balance is then 500 - 8 - 30 = 462.
    EXPECT_EQ(hidden(), 5);
    EXPECT_EQ(gc->Coins(), 500 - 2 * one - two);
    EXPECT_FALSE(AnimFlag(RightAnswer(), "WrongHide"));
}

// Each case plays some steps on a fresh question, then tries one more hint: it
// is sold (and its button usable) only when it can still change something.
TEST_F(MultipleChoiceTest, HintsThatCanDoNothingAreNotSold) {
    // The first three steps buy a hint; PickWrong taps a wrong button and so also uses up an
    // option.
    enum Step { OneOption, TwoOptions, Chance, PickWrong };
    struct Case {
        const char* name;
        const char* key;
        std::vector<Step> before;
        Hint hint;
        bool sold;
    };
    // A flag question starts with three wrong options and a capital one with five; two_options
    // needs two left in the first and three in the second. So a flag with one removal (two left)
    // still sells it, while a capital after TwoOptions (5 - 3 = 2 left) does not. For one_option,
    // a flag question must keep one wrong option standing.
    const Case cases[] = {
        {"first removal", "europe_Flag", {}, Hint::one_option, true},
        {"third removal", "europe_Flag", {OneOption, OneOption}, Hint::one_option, false},
        {"removal with one wrong option left", "europe_Flag", {PickWrong, OneOption}, Hint::one_option, false},
        {"two removals with two left", "europe_Flag", {OneOption}, Hint::two_options, true},
        {"two removals with one left", "europe_Flag", {PickWrong, OneOption}, Hint::two_options, false},
        {"capital three removals with three left", "europe_Capital", {OneOption, OneOption}, Hint::two_options, true},
        {"capital three removals with two left", "europe_Capital", {TwoOptions}, Hint::two_options, false},
        {"first second chance", "europe_Flag", {}, Hint::chance, true},
        {"second chance bought twice", "europe_Flag", {Chance}, Hint::chance, false},
        // It could not take a mistake then: the removed option reads as its spent pick.
        {"second chance after a removal", "europe_Flag", {OneOption}, Hint::chance, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last question saves its hint record as it goes; it must not reach this case.
        if (auto* state = quiz::testing::ShownPart(&quiz::ScreenParts::levelState).get()) {
            engine::GameObject::Destroy(state->gameObject());
            h.StepFrames(1);
        }
        // Comes after the old question is destroyed, so anything it saved on its way out is wiped
        // too. Clearing first would let that record land in this case's fresh storage.
        PlayerPrefs::DeleteAll();
        SetCategory(c.key, 5);
        // The fixed queue holds flag questions, so the capital cases are left to the queue the
        // game makes itself.
        if (std::string(c.key) == "europe_Flag") StoreFlagQueue(0);
        SetCoins(500);
        OpenGame();
        auto* screen = quiz::testing::ShownPart(&quiz::ScreenParts::frontend).get();
        ASSERT_NE(screen, nullptr);
        for (Step step : c.before) {
            if (step == PickWrong) {
                Tap(WrongAnswer(0));
                h.Step(1.3f);
            } else {
                screen->UseHint(step == OneOption ? Hint::one_option : step == TwoOptions ? Hint::two_options : Hint::chance);
                h.StepFrames(1);
            }
        }
        // Taken after the preparatory steps, so the comparison below sees the price of the tested
        // hint alone.
        const int coins = gc->Coins();
        h.Find("GameCanvas/Popups/HintsPopup")->SetActive(true);
        // The window was switched on directly, so the button states are refreshed by hand before
        // they are read.
        screen->ShowHintAvailability();
        h.StepFrames(1);
        const int slot = c.hint == Hint::one_option ? 1 : c.hint == Hint::two_options ? 2 : 3;
        auto* button = h.Find("GameCanvas/Popups/HintsPopup/Panel/Buttons/Hint" + std::to_string(slot));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(*h.Interactable(button), c.sold) << "the window shows what can be bought";
        // Calls the hint directly instead of tapping its button, so a refusal has to come from
        // UseHint itself and not just from a disabled button.
        screen->UseHint(c.hint);
        h.StepFrames(1);
        EXPECT_EQ(gc->Coins(), c.sold ? coins - quiz::testing::ShownQuestion().GetHintPrice(c.hint) : coins);
        // Separates the two refusals of a chance: one already bought shows "On", while one blocked
        // by an earlier removal has chanseUsed unset and skips this check.
        if (c.hint == Hint::chance && !c.sold && quiz::testing::ShownQuestion().infoTosave.chanseUsed) {
            EXPECT_EQ(h.Text("GameCanvas/Popups/HintsPopup/Panel/Buttons/Hint3/Image/cost"), "On")
                << "a bought chance shows as active";
        }
        h.Find("GameCanvas/Popups/HintsPopup")->SetActive(false);
        h.StepFrames(1);
    }
}

TEST_F(MultipleChoiceTest, WrongAnswerCostsOnceAndTheWinPopupShowsWhatWasPaid) {
    SetCategory("europe_Flag", 5);
    StoreFlagQueue(0);
    SetCoins(100);
    OpenGame();
    // Holds the button itself so that the second tap surely repeats the same option. The mistake
    // count must stay at 1 and the lives at "2/3".
    auto* wrong = WrongAnswer(0);
    Tap(wrong);
    h.Step(1.3f);
    Tap(wrong);  // the same wrong answer again
    h.Step(1.3f);
    EXPECT_EQ(PlayerPrefs::GetInt("l_europe_Flag"), 1);
    EXPECT_EQ(h.Text("GameCanvas/TopBar/Lives/Text"), "2/3");
    Tap(RightAnswer());
    h.Step(1.5f);
    ASSERT_TRUE(h.Find("GameCanvas/Popups/WinPopup")->activeSelf());
    EXPECT_EQ(gc->Coins(), 110);
    // The popup's amount must match the real change in coins, 100 to 110, with the earlier mistake
    // not reducing it.
    EXPECT_EQ(h.Text("GameCanvas/Popups/WinPopup/Main/CostLine/Cost"), "+10");
}

TEST_F(MultipleChoiceTest, OptionQuestionsShowTheirOwnPictureAndNoLetterRows) {
    // A capital's win popup shows the country's flag; a long multi-word record
    // (an Oceania flag) leaves the letter rows hidden under the options.
    SetCategory("europe_Capital");
    // Plants a long five-word answer in the category's record before opening, a text that would
    // need several letter rows if they were shown.
    gc->CurrentCategory.currentLevel.rightAnswer = "saint vincent and the grenadines";
    OpenGame();
    // activeInHierarchy also counts inactive parents, so the rows pass whether they or something
    // above them is switched off.
    EXPECT_FALSE(h.Find("GameCanvas/Level/Letters/Fields2Row")->activeInHierarchy());
    EXPECT_FALSE(h.Find("GameCanvas/Level/Letters/Fields")->activeInHierarchy());
    // Copied before the tap, because the right answer advances the queue and Current() would then
    // describe the next question.
    const std::string country = Current().CorrectCountryImage;
    Tap(RightAnswer());
    h.Step(1.5f);
    ASSERT_TRUE(h.Find("GameCanvas/Popups/WinPopup")->activeSelf());
    auto* picture = h.Find("GameCanvas/Popups/WinPopup/Main/WinCanvas/Image")->GetComponent<engine::Image>();
    ASSERT_NE(picture->sprite(), nullptr);
    // Compares sprite pointers, which relies on loading the same path again giving the same
    // object.
    EXPECT_EQ(picture->sprite(), engine::Resources::Load<engine::Sprite>("flags/flag_" + country));
}

TEST_F(MultipleChoiceTest, HintWithoutEnoughCoinsDoesNothing) {
    SetCategory("europe_Flag", 5);
    StoreFlagQueue(0);
    // One coin below the price of 4 for one_option, the nearest balance that must be refused.
    SetCoins(3);
    OpenGame();
    engine::AudioSystem::ClearPlayed();
    quiz::testing::ShownPart(&quiz::ScreenParts::frontend)->UseHint(Hint::one_option);
    h.StepFrames(1);
    EXPECT_EQ(gc->Coins(), 3);
    for (auto* b : ShownAnswers()) EXPECT_FALSE(AnimFlag(b, "WrongHide"));
    const auto sounds = SoundsPlayed();
    // The refusal must be audible; the sounds were cleared after opening, so this one comes from
    // the attempt.
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "wrong"), sounds.end());
}

TEST_F(MultipleChoiceTest, SecondChanceAbsorbsTheFirstWrongPickOnly) {
    SetCategory("europe_Flag", 5);
    StoreFlagQueue(0);
    SetCoins(100);
    OpenGame();
    const auto badge = [this] { return h.Find("GameCanvas/TopBar/Lives/Chance")->activeSelf(); };
    EXPECT_FALSE(badge());
    quiz::testing::ShownPart(&quiz::ScreenParts::frontend)->UseHint(Hint::chance);
    h.StepFrames(1);
    EXPECT_EQ(gc->Coins(), 100 - quiz::testing::ShownQuestion().GetHintPrice(Hint::chance));
    // While the chance is armed every option loops its animation, the right one included, so the
    // display gives nothing away.
    for (auto* b : ShownAnswers()) EXPECT_TRUE(AnimFlag(b, "isLoop"));
    ASSERT_TRUE(quiz::testing::ShownQuestion().infoTosave.chanseUsed);
    EXPECT_TRUE(badge()) << "the lives counter shows the chance while it is armed";

    Tap(WrongAnswer(0));
    h.Step(1.3f);
    // The count stays at 0 because the chance was spent instead of a life. The picked option still
    // goes into disclosedAnswers, so it is remembered as used.
    EXPECT_EQ(PlayerPrefs::GetInt("l_europe_Flag"), 0) << "the chance took the mistake";
    EXPECT_EQ(h.Text("GameCanvas/TopBar/Lives/Text"), "3/3");
    EXPECT_FALSE(badge()) << "spent, it goes";
    for (auto* b : ShownAnswers()) EXPECT_FALSE(AnimFlag(b, "isLoop"));
    EXPECT_EQ(quiz::testing::ShownQuestion().infoTosave.disclosedAnswers,
              std::vector<std::string>{Label(WrongAnswer(0))});

    // A different option, since the first is already disclosed. With no chance left, this pick
    // costs a life in the usual way.
    Tap(WrongAnswer(1));
    h.Step(1.3f);
    EXPECT_EQ(PlayerPrefs::GetInt("l_europe_Flag"), 1);
    EXPECT_EQ(h.Text("GameCanvas/TopBar/Lives/Text"), "2/3");
}

TEST_F(MultipleChoiceTest, BetsComeBeforeTheAnswers) {
    // Must be set before OpenGame, because the bet box is expected to stand in front of the
    // answers from the start.
    settings->useBets = true;
    struct Case {
        const char* key;
        int coins;
        bool placed;
    };
    // Each case has its own category, so the bet and record of the first do not carry into the
    // second. The smallest offered bet is 50: 100 coins cover it and 40 do not.
    for (const Case& c : {Case{"europe_Flag", 100, true}, Case{"asia_Flag", 40, false}}) {
        SCOPED_TRACE(c.coins);
        SetCategory(c.key, 5);
        StoreFlagQueue(0);
        SetCoins(c.coins);
        OpenGame();
        ASSERT_TRUE(h.Find("GameCanvas/BetBox")->activeSelf());
        EXPECT_TRUE(ShownAnswers().empty());
        EXPECT_EQ(h.Text("GameCanvas/BetBox/Bet0/Amount"), "50");
        // Confirming without an amount does nothing.
        Tap(h.Find("GameCanvas/BetBox/Confirm"));
        h.StepFrames(1);
        EXPECT_TRUE(h.Find("GameCanvas/BetBox")->activeSelf());

        Tap(h.Find("GameCanvas/BetBox/Bet0"));
        Tap(h.Find("GameCanvas/BetBox/Confirm"));
        h.Step(0.5f);
        // A bet that cannot be paid leaves the box open and the coins untouched, so the answers
        // stay out of reach.
        EXPECT_EQ(h.Find("GameCanvas/BetBox")->activeSelf(), !c.placed);
        EXPECT_EQ(gc->Coins(), c.placed ? c.coins - 50 : c.coins);
        if (c.placed) {
            EXPECT_EQ(ShownAnswers().size(), 4u);
            EXPECT_EQ(quiz::testing::ShownQuestion().infoTosave.levelBet, 50);
            // The stake of 50 leaves the balance at once and the reward for the question becomes
            // 100, twice the stake.
            EXPECT_EQ(quiz::testing::ShownQuestion().completeLvlCoins, 100);
        }
    }
}

TEST_F(MultipleChoiceTest, WrongPickWithDeductionTurnsTheRewardNegative) {
    settings->deductCoinsWhenWrong = true;
    SetCategory("europe_Flag", 5);
    StoreFlagQueue(0);
    OpenGame();
    Tap(WrongAnswer());
    h.Step(1.3f);
    // Checks the pending reward of the question, not the balance: with deduction on, one wrong
    // pick takes it to -10.
    EXPECT_EQ(quiz::testing::ShownQuestion().completeLvlCoins, -10);
}

}  // namespace
}  // namespace quiz::testing
