// The pairs board: what each level deals, how taps pair cards, the countdown,
// pause, the end of the game and the best score.
#include <gmock/gmock.h>

#include <filesystem>

#include "core/timed_play.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "pairs_fixture.h"
#include "support/temp_dir.h"

namespace quiz::testing {
namespace {

using ::testing::ElementsAreArray;

std::vector<std::string> Pictures(int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) out.push_back("P" + std::to_string(i));
    return out;
}

// Each picture appears twice on its level: once as picture, once as name.
std::multiset<std::string> Twice(const std::vector<std::string>& names) {
    std::multiset<std::string> out(names.begin(), names.end());
    out.insert(names.begin(), names.end());
    return out;
}

TEST_F(PairsFixture, TenPicturesDealFourThenSixThenTheGameIsWon) {
    StartWithPictures(10);
    EXPECT_EQ(CardTexts(), Twice(Pictures(1, 4)));
    EXPECT_EQ(h.Text("PairsCanvas/TopBar/LevelText"), "Round 1");
    ClearLevel();
    EXPECT_EQ(CardTexts(), Twice(Pictures(5, 10)));
    EXPECT_EQ(h.Text("PairsCanvas/TopBar/LevelText"), "Round 2");
    EXPECT_EQ(game->pairsCount, 6);
    EXPECT_FALSE(game->victoryCanvas->activeSelf());
    ClearLevel();
    EXPECT_TRUE(game->victoryCanvas->activeSelf());
    EXPECT_FALSE(game->gameOverCanvas->activeSelf());
    EXPECT_EQ(SoundsNamed("firework"), 1);
}

TEST_F(PairsFixture, LevelsGrowByTwoUpToEightAndTheLastTakesWhatRemains) {
    struct Case {
        int pictures;
        std::vector<int> levels;
    };
    // 11 leaves one picture after 4 + 6: still a pair (picture and name), so it is dealt.
    const Case cases[] = {{3, {3}}, {11, {4, 6, 1}}, {30, {4, 6, 8, 8, 4}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pictures);
        StartWithPictures(c.pictures);
        std::vector<int> dealt;
        while (!game->isGameOver && dealt.size() < 10) {
            dealt.push_back(static_cast<int>(PairNames().size()));
            ClearLevel();
        }
        EXPECT_THAT(dealt, ElementsAreArray(c.levels));
        EXPECT_TRUE(game->victoryCanvas->activeSelf());
        engine::SceneManager::Reset();
        h.StepFrames(1);
    }
}

TEST_F(PairsFixture, ATextLeftWithoutItsPartnerEndsTheGameInsteadOfDealingALevel) {
    StartWithTexts({"France", "Paris", "Italy", "Rome", "Spain"});
    EXPECT_EQ(game->pairsType, "Text");
    EXPECT_EQ(CardTexts(), (std::multiset<std::string>{"France", "Paris", "Italy", "Rome"}));
    ClearLevel();
    EXPECT_TRUE(game->victoryCanvas->activeSelf());
    EXPECT_EQ(game->currentLevel, 1);
    engine::SceneManager::Reset();
    h.StepFrames(1);

    // One text alone makes no pair at all: nothing is dealt and nothing is won.
    StartWithTexts({"France"});
    h.Step(1);
    EXPECT_TRUE(Cards().empty());
    EXPECT_FALSE(game->isGameOver);
    EXPECT_FALSE(game->victoryCanvas->activeSelf());
}

TEST_F(PairsFixture, APictureCardMatchesItsNameCardAndScoresByLevel) {
    StartWithPictures(4);
    ASSERT_EQ(game->bonusPerLevel, 10);
    const auto pair = CardsNamed(PairNames().begin()->c_str());
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_NE(ShowsPicture(pair[0]), ShowsPicture(pair[1]));
    EXPECT_EQ(CardText(pair[0]), CardText(pair[1]));

    engine::Log::ClearHistory();
    Tap(pair[0]);
    EXPECT_FALSE(pair[0]->GetComponent<engine::Button>()->IsInteractable());
    Tap(pair[1]);
    h.Step(0.8f);
    EXPECT_EQ(game->score, 10);
    EXPECT_EQ(game->pairsLeft, 3);
    EXPECT_FALSE(pair[0]->GetComponent<engine::Button>()->IsInteractable());
    EXPECT_FALSE(pair[1]->GetComponent<engine::Button>()->IsInteractable());
    EXPECT_EQ(UsableCards(), 6);
    EXPECT_EQ(SoundsNamed("blup"), 2);
    EXPECT_EQ(SoundsNamed("coins"), 1);
    // No name clip exists for these cards: nothing else plays and nothing is logged.
    EXPECT_EQ(engine::AudioSystem::Played().size(), 3u);
    EXPECT_TRUE(engine::Log::History().empty());
    h.Step(1.0f);
    EXPECT_EQ(h.Text("PairsCanvas/TopBar/ScoreText"), "00010");
}

TEST_F(PairsFixture, ACardWithANameClipInTheContentSaysItsName) {
    TempDir extra("geoquiz-pairs-sounds");
    std::filesystem::create_directories(extra / "Sounds");
    std::filesystem::copy_file(std::string(GEOQUIZ_ASSET_DIR) + "/sounds/blup.wav",
                               extra / "Sounds/P2.wav");
    const auto roots = engine::Resources::Roots();
    auto withClip = roots;
    withClip.push_back(extra.path());
    engine::Resources::SetRoots(withClip);
    StartWithPictures(4);
    const auto cards = CardsNamed("1");  // picture P2 and its name
    Tap(cards[0]);
    const auto& played = engine::AudioSystem::Played();
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.back().clip, "P2");
    EXPECT_EQ(played.back().kind, engine::PlayedSound::Kind::Voice);
    engine::Resources::SetRoots(roots);
}

TEST_F(PairsFixture, AfterAWrongPairEveryOpenCardIsUsableAgainSevenTenthsAfterTheSecondTap) {
    StartWithPictures(4);
    const auto names = PairNames();
    auto a = CardsNamed(*names.begin());
    auto b = CardsNamed(*std::next(names.begin()));
    // One pair out of the way first, so the matched cards are seen to stay put.
    auto done = CardsNamed(*std::prev(names.end()));
    Tap(done[0]);
    Tap(done[1]);
    h.Step(1.0f);
    ASSERT_EQ(UsableCards(), 6);

    Tap(a[0]);
    Tap(b[0]);
    EXPECT_EQ(UsableCards(), 0);
    h.Step(0.65f);
    EXPECT_EQ(UsableCards(), 0);
    EXPECT_EQ(game->score, 0.f + game->bonusPerLevel);
    h.Step(0.1f);
    EXPECT_EQ(UsableCards(), 6);
    EXPECT_TRUE(game->firstOfPair);
    EXPECT_EQ(SoundsNamed("wrong"), 1);
}

TEST_F(PairsFixture, TheBestScoreIsWrittenOnlyWhenBeatenAndKeptPerScene) {
    engine::PlayerPrefs::SetFloat("PairsAHighScore", 1000);
    StartWithPictures(10, "PairsA");
    game->time = 30;
    ClearLevel();  // 4 pairs of round 1: 40 points, short of the best
    ASSERT_EQ(game->score, 40);
    h.Step(31);
    ASSERT_TRUE(game->gameOverCanvas->activeSelf());
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("PairsAHighScore"), 1000);
    EXPECT_EQ(h.Text("PairsCanvas/GameOverCanvas/Panel/ScoreTexts/TextScore"), "Score: 40");
    EXPECT_EQ(h.Text("PairsCanvas/GameOverCanvas/Panel/ScoreTexts/TextHighScore"), "Best: 1000");
    engine::SceneManager::Reset();
    h.StepFrames(1);

    StartWithPictures(10, "PairsB");
    ClearLevel();
    h.Step(46);
    ASSERT_TRUE(game->gameOverCanvas->activeSelf());
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("PairsBHighScore"), 40);
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("PairsAHighScore"), 1000);
    EXPECT_EQ(h.Text("PairsCanvas/GameOverCanvas/Panel/ScoreTexts/TextHighScore"), "Best: 40");
    engine::SceneManager::Reset();
    h.StepFrames(1);

    // Nothing scored beats nothing: no key is written at all.
    StartWithPictures(10, "PairsC");
    h.Step(46);
    ASSERT_TRUE(game->gameOverCanvas->activeSelf());
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("PairsCHighScore"));
}

TEST_F(PairsFixture, PauseFreezesTheCountdownAndTheBackKeyTogglesIt) {
    StartWithPictures(10);
    h.Step(2);
    ASSERT_TRUE(h.Key("escape"));
    h.StepFrames(1);
    ASSERT_TRUE(game->isPaused);
    const float before = game->timeLeft;
    ASSERT_LT(before, game->time);
    EXPECT_TRUE(game->pauseCanvas->activeSelf());
    h.Step(20);
    EXPECT_FLOAT_EQ(game->timeLeft, before);
    // A card cannot be taken while paused.
    game->SelectObject(Cards().front());
    EXPECT_TRUE(game->firstOfPair);
    ASSERT_TRUE(h.Key("escape"));
    h.StepFrames(1);
    EXPECT_FALSE(game->isPaused);
    EXPECT_FALSE(game->pauseCanvas->activeSelf());
    h.Step(1);
    EXPECT_NEAR(game->timeLeft, before - 1, 0.05f);
}

TEST_F(PairsFixture, RunningOutOfTimeEndsTheGameOnceEvenWithAMatchOnItsWay) {
    LoadBoard("PairsTest");
    game->time = 0.3f;
    auto white = engine::Resources::Load<engine::Sprite>("_ui/white");
    game->pairsImage = {white};
    Begin();
    auto pair = CardsNamed("0");
    Tap(pair[0]);
    Tap(pair[1]);  // the match would be seen 0.4 s later, after the time is up
    h.Step(5);
    EXPECT_TRUE(game->gameOverCanvas->activeSelf());
    EXPECT_FALSE(game->victoryCanvas->activeSelf());
    EXPECT_EQ(game->score, 0);
    EXPECT_EQ(SoundsNamed("error"), 1);
    EXPECT_EQ(SoundsNamed("miss"), 1);
    EXPECT_EQ(h.Text("PairsCanvas/TimerIcon/Text"), "0");
}

TEST_F(PairsFixture, TimedPlayRunsTheClockAtThePlayersPace) {
    struct Case {
        TimedPlay pace;
        float seconds;
        bool over;
        float left;  // of a 2-second clock
    } cases[] = {
        {TimedPlay::Normal, 3, true, 0},
        {TimedPlay::Slow, 3, false, 1.7f},
        {TimedPlay::Off, 30, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.pace));
        TimedPlaySetting::Set(c.pace);
        LoadBoard("PairsTest");
        game->time = 2;
        game->pairsImage = {engine::Resources::Load<engine::Sprite>("_ui/white")};
        Begin();
        h.Step(c.seconds);
        EXPECT_EQ(game->gameOverCanvas->activeSelf(), c.over);
        EXPECT_NEAR(game->timeLeft, c.left, 0.05f);
        EXPECT_EQ(h.Find("PairsCanvas/TimerIcon")->activeSelf(), c.pace != TimedPlay::Off);
    }
    TimedPlaySetting::Set(TimedPlay::Normal);
}

TEST_F(PairsFixture, ALevelsClockStartsWhenItsCardsAreShown) {
    StartWithPictures(10);
    h.Step(5);
    for (const std::string& name : PairNames()) {
        auto pair = CardsNamed(name);
        Tap(pair[0]);
        Tap(pair[1]);
        h.Step(0.8f);
    }
    // Clearing the level stops its clock; the removal of its cards takes no time
    // off the next level, whose clock starts with its deal 0.9 s after the last tap.
    EXPECT_FALSE(game->timerRunning());
    EXPECT_FLOAT_EQ(game->timeLeft, game->time);
    EXPECT_EQ(h.Text("PairsCanvas/TimerIcon/Text"), "45");
    h.Step(0.15f);
    ASSERT_EQ(PairNames().size(), 6u);
    EXPECT_TRUE(game->timerRunning());
    EXPECT_GT(game->timeLeft, game->time - 0.1f);
    h.Step(1);
    EXPECT_NEAR(game->timeLeft, game->time - 1.05f, 0.1f);
}

}  // namespace
}  // namespace quiz::testing

namespace quiz::testing {
namespace {

float SoundVolume() {
    return engine::GameObject::FindWithTag("Sound")->GetComponent<engine::AudioSource>()->volume();
}

TEST_F(PairsFixture, TheSoundSwitchIsTheGamesOwnEffectsSwitch) {
    // Turned off in the quiz: the pairs effects are silent and their button shows off.
    engine::PlayerPrefs::SetInt("Sounds", 0);
    StartWithPictures(4);
    EXPECT_EQ(SoundVolume(), 0.f);
    Tap(Cards().front());
    ASSERT_FALSE(engine::AudioSystem::Played().empty());
    EXPECT_EQ(engine::AudioSystem::Played().back().clip, "blup");
    EXPECT_TRUE(engine::AudioSystem::Played().back().muted);

    // Turned on from the pause screen: on for the whole game, and remembered.
    game->Pause(true);
    h.StepFrames(1);
    ASSERT_TRUE(h.Tap("PairsCanvas/PauseCanvas/Panel/Buttons/Sounds"));
    EXPECT_EQ(SoundVolume(), 1.f);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Sounds"), 1);
    game->Unpause();
    Tap(Cards().back());
    EXPECT_FALSE(engine::AudioSystem::Played().back().muted);
    engine::SceneManager::Reset();
    h.StepFrames(1);
    StartWithPictures(4);
    EXPECT_EQ(SoundVolume(), 1.f);
}

}  // namespace
}  // namespace quiz::testing
