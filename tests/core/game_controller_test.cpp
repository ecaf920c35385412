/*
 * Drives a GameController created from a small menu scene and checks its coins, texts, category
 * restarts, progress merging, reload and the delayed fetch of the next level's pictures. The base
 * fixture clears the hooks, loads the scene, takes the surviving instance, then installs settings,
 * a save manager and content, in that order. Tests replace single hooks to watch or steer the
 * controller. Hooks, the prefab loader, the scene list and the sound log are reached through
 * static calls, so what one test leaves there can be seen by the next. Routines and scene loads
 * move on when the harness is stepped, while saves reach the disk from another thread and need a
 * flush.
 */
#include <gtest/gtest.h>

#include "core/game_settings.h"
#include "engine/storage/file_writer.h"
#include "support/temp_dir.h"

#include <filesystem>

#include "core/game_controller.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/routine.h"
#include "engine/core/scene_manager.h"
#include "engine/storage/files.h"
#include "engine/testing/harness.h"

namespace quiz {
namespace {

namespace fs = std::filesystem;

// LoadMenu parses this text directly, and the prefab loader serves the same text for scene index
// 0. Since it holds a GameController itself, loading it again produces a second controller that
// has to give way to the first.
constexpr const char* kMenuScene = R"({"roots": [
    {"name": "GameController", "components": [{"type": "GameController"}]},
    {"name": "Canvas"}]})";

class GameControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetPrintEnabled(false);
        // Hooks live outside the fixture, so they are emptied before the scene load can create a
        // controller that might call one.
        GameController::Hooks() = {};
        // The complete hint costs 200, more than the 100 starting coins, which lets a test push
        // the balance below zero. Other hints cost 30.
        GameController::Hooks().hintPrice = [](Hint h) { return h == Hint::complete ? 200 : 30; };
        dir = tmp.path();
        LoadMenu();
        gc = GameController::Instance();
        // A failed ASSERT inside LoadMenu returns from LoadMenu alone, so this check is what stops
        // the setup when no controller came up.
        ASSERT_NE(gc, nullptr);

        auto settings = std::make_shared<GameSettings>();
        settings->startCoins = 100;
        settings->enableSubcategories = false;
        settings->colors = {{ThemeColorEnum::Primary, Color(1, 0, 0, 1)}};
        // Settings go in before the save manager: with no saves file yet, the balance starts from
        // startCoins, here 100.
        gc->InstallGameSettings(settings);
        gc->CreateSaveManager(SavesPath());
        std::vector<Category> content;
        // Gives cat1 to cat6, each with ten placeholder levels numbered 1 to 10 and a sorting
        // index equal to its number.
        for (int i = 1; i <= 6; ++i) content.push_back(Category("cat" + std::to_string(i), 10, i));
        gc->InstallContent(content, {}, Texts(), {"a", "b"});
    }
    void TearDown() override {
        // Tests install lambdas that capture their own locals or the fixture by reference.
        // Emptying the hooks here keeps a later call from reaching objects that no longer exist.
        GameController::Hooks() = {};
        engine::Prefab::SetLoader(nullptr);
    }
    // Makes the menu scene reachable by index 0, as the game's scene list has it.
    static void ListMenuAsSceneZero() {
        // Any path but the menu's yields nullopt, so a test that loads an unexpected scene does
        // not silently get the menu.
        engine::Prefab::SetLoader([](const std::string& path) -> std::optional<std::string> {
            if (path == "scenes/controller_menu") return std::string(kMenuScene);
            return std::nullopt;
        });
        engine::SceneManager::SetSceneList({{"_MenuScene", "scenes/controller_menu"}});
    }
    // Puts category `name` at `level` and makes it the one being played.
    void PlayAt(const std::string& name, int level) {
        // The level travels through the save record, not through the category: PlayAt("cat2", 4)
        // stores level 4, and the preload routine then asks for level 5.
        LevelInfo progress;
        progress.directoryName = name;
        progress.currentLevel = level;
        gc->SaveGameState(progress);
        gc->CurrentCategory = gc->GetCategoryByName(name);
    }
    void LoadMenu() {
        auto prefab = engine::Prefab::Parse(kMenuScene, "scenes/menu.json");
        ASSERT_TRUE(prefab.ok()) << prefab.error();
        engine::SceneManager::LoadSceneFromPrefab(*prefab, "menu");
        // Frames are stepped before returning so that callers look at the scene after the load and
        // the clash between two controllers have been settled.
        h.StepFrames(2);
    }
    // Each text exercises one substitution rule. The rate text names itself, yes reaches
    // play_button both directly and through no, later mixes the category, an unknown key and a key
    // given by number, and retry and main name each other in a circle that never leads into.
    static LocalizedTextMap Texts() {
        return {
            {LocalizationItemType::play_button, "Play"},
            {LocalizationItemType::empty, "should never show"},
            {LocalizationItemType::sharing_text, "Help me with «{{category}}»!"},
            {LocalizationItemType::rate, "Rate {{rate}}now{{RATE}}!"},
            {LocalizationItemType::yes, "{{no}} and {{play_button}}"},
            {LocalizationItemType::no, "[{{PLAY_BUTTON}}]"},
            {LocalizationItemType::later, "{{CATEGORY}}/{{unknown_key}}/{{0}}"},
            {LocalizationItemType::never, "{{retry}}"},
            {LocalizationItemType::retry, "x{{main}}"},
            {LocalizationItemType::main, "{{retry}}"},
        };
    }
    std::string SavesPath() const { return (dir / "saves.json").string(); }
    std::string FileText() const { return engine::Files::ReadAllText(SavesPath()).value_or("<none>"); }

    engine::testing::Harness h;
    TempDir tmp{"geoquiz-controller"};
    fs::path dir;
    GameController* gc = nullptr;
    // What the controller had played, by clip name.
    static std::vector<std::string> Sounds() {
        std::vector<std::string> out;
        for (const auto& p : engine::AudioSystem::Played()) out.push_back(p.clip);
        return out;
    }
};

// Counting the live objects matters as much as comparing the pointer: a duplicate that was merely
// ignored would still be found. The balance of 100 + 25 = 125 shows that the state was not set up
// afresh.
TEST_F(GameControllerTest, SecondMenuLoadKeepsTheFirstControllerAndItsState) {
    gc->EarnCoins(25, false);
    const auto categories = gc->Categories();
    LoadMenu();
    LoadMenu();
    EXPECT_EQ(GameController::Instance(), gc);
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<GameController>().size(), 1u);
    EXPECT_EQ(gc->Coins(), 125);
    EXPECT_EQ(gc->Categories(), categories);
}

TEST_F(GameControllerTest, CoinChangesReachTheRecordButNotTheFile) {
    ASSERT_TRUE(gc->GetSaveManager()->Save().ok());
    const std::string before = FileText();
    // Drops sounds recorded during setup, so the list compared below holds just what the coin
    // calls played.
    engine::AudioSystem::ClearPlayed();
    gc->EarnCoins(50, true);
    EXPECT_EQ(gc->Coins(), 150);
    EXPECT_EQ(gc->GetSaveManager()->GetCoins(), 150);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"coins"});
    gc->SpendCoins(Hint::complete);  // priced above the balance: callers check first
    EXPECT_EQ(gc->Coins(), -50);
    // Spending has no floor: 150 - 200 gave -50, and another 250 gives -300. The sound count stays
    // at one, so neither way of spending plays a clip.
    gc->SpendCoins2(250);
    EXPECT_EQ(gc->GetSaveManager()->GetCoins(), -300);
    EXPECT_EQ(Sounds().size(), 1u);
    EXPECT_EQ(FileText(), before);
}

// Expected values follow the texts in Texts(). A key without a text gives "Undefined", while the
// key named empty gives "" even though a text is stored for it. A placeholder naming its own key
// or an unknown key vanishes, and {{0}} resolves to play_button by number. Nested texts expand
// fully: yes becomes "[Play] and Play".
TEST_F(GameControllerTest, LocalizedValues) {
    // The {{category}} placeholder takes the localized name of the category being played, in
    // either letter case.
    gc->CurrentCategory.localizedName = "Europe";
    struct Case {
        LocalizationItemType key;
        const char* expected;
    } cases[] = {
        {LocalizationItemType::play_button, "Play"},
        {LocalizationItemType::empty, ""},
        {LocalizationItemType::about_button, "Undefined"},
        {LocalizationItemType::sharing_text, "Help me with «Europe»!"},
        {LocalizationItemType::rate, "Rate now!"},
        {LocalizationItemType::yes, "[Play] and Play"},
        {LocalizationItemType::later, "Europe//Play"},
    };
    for (const auto& c : cases) EXPECT_EQ(gc->GetLocalizedValue(c.key), c.expected) << ToString(c.key);
    // Texts naming each other in a circle end instead of hanging.
    EXPECT_NE(gc->GetLocalizedValue(LocalizationItemType::never).find("{{"), std::string::npos);

    // With the texts dropped, a lookup gives an empty string, not the "Undefined" that marks a key
    // missing from loaded texts.
    gc->ResetDerivedData();
    EXPECT_EQ(gc->GetLocalizedValue(LocalizationItemType::play_button), "");
}

TEST_F(GameControllerTest, ReloadDirectoryRestartsTheCategory) {
    LevelInfo progress;
    progress.directoryName = "cat2";
    progress.currentLevel = 7;
    // Failed levels are stored so that the restart has something to clear; an empty list would
    // prove nothing afterwards.
    progress.failedLevels = {FailedLevel(3, -20), FailedLevel(5, 0)};
    gc->SaveGameState(progress);
    gc->CurrentCategory = gc->GetCategoryByName("cat2");
    EXPECT_EQ(gc->CurrentLevel().index, 7);
    // The current level is still being played, so level 7 means six completed ones.
    EXPECT_EQ(gc->CurrentCategory.CompletedLength(), 6);

    std::optional<LevelInfo> handedToLevelState;
    // The optional tells a hook that was never called from one called with a default record.
    GameController::Hooks().setCurrentProgress = [&](const LevelInfo& i) { handedToLevelState = i; };
    gc->ReloadDirectory();
    ASSERT_TRUE(handedToLevelState.has_value());
    EXPECT_EQ(handedToLevelState->currentLevel, 1);
    const LevelInfo stored = gc->GetSaveManager()->GetDirectoryState("cat2");
    EXPECT_EQ(stored.currentLevel, 1);
    EXPECT_TRUE(stored.failedLevels.empty());
    // GetDirectoryState answers an unknown category with level 1 too, but marks it as a new
    // record. False here shows that the restarted entry is really stored, not made up by the
    // lookup.
    EXPECT_FALSE(stored.isNewRecord);
    EXPECT_EQ(gc->CurrentCategory.CompletedLength(), 0);
    EXPECT_EQ(gc->CurrentLevel().index, 1);
    // Written to the file at once.
    SaveManager reread(nullptr, SavesPath());
    EXPECT_EQ(reread.GetDirectoryState("cat2").currentLevel, 1);
}

TEST_F(GameControllerTest, AnotherCopyOfTheProgress) {
    LevelInfo local;
    local.directoryName = "cat1";
    local.currentLevel = 4;
    gc->SaveGameState(local);
    // Without waiting for the pending write, it could recreate the file after the removal and make
    // the exists check below pass for the wrong reason.
    engine::FileWriter::Flush();  // saves reach the disk from a background thread
    fs::remove(SavesPath());

    // The copy stands at level 4 of cat1, just like the local record, so there is nothing to gain
    // and no popup. Its different coin count does not matter.
    EXPECT_FALSE(gc->CheckIsPopupNeeded(R"({"coinsCount":5,"levelsInfo":[{"directoryName":"cat1","currentLevel":4}]})"));
    EXPECT_FALSE(gc->savedProgressPopupColor);
    engine::FileWriter::Flush();
    EXPECT_TRUE(fs::exists(SavesPath()));  // the local record was written

    EXPECT_FALSE(gc->CheckIsPopupNeeded("{broken"));
    EXPECT_FALSE(gc->savedProgressPopupColor);

    // The copy knows cat2, which the local record lacks, so local progress is not at least as far
    // everywhere and the player has to choose.
    const std::string further =
        R"({"coinsCount":900,"ads":false,"levelsInfo":[{"directoryName":"cat2","currentLevel":3}]})";
    EXPECT_TRUE(gc->CheckIsPopupNeeded(further));
    EXPECT_EQ(gc->savedProgressPopupColor, ThemeColorEnum::Secondary);
    EXPECT_EQ(gc->savedProgress.coinsCount, 900);

    // Takes no argument because CheckIsPopupNeeded left the parsed copy in savedProgress. Coins
    // and ads come from that copy, while the categories of both sides end up in the file.
    gc->SaveFromGP();
    SaveManager reread(nullptr, SavesPath());
    EXPECT_EQ(reread.GetCoins(), 900);
    EXPECT_FALSE(reread.GetAds());
    EXPECT_EQ(reread.GetDirectoryState("cat1").currentLevel, 4);  // kept although the copy lacks it
    EXPECT_EQ(reread.GetDirectoryState("cat2").currentLevel, 3);
}

TEST_F(GameControllerTest, LookUps) {
    EXPECT_EQ(gc->GetColor(ThemeColorEnum::Primary).value_or(Color()), Color(1, 0, 0, 1));
    auto missing = gc->GetColor(ThemeColorEnum::Negative);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), "No color found with key Negative");

    // A miss is reported differently by each lookup: GetColor returns an error, GetCategoryByName
    // a default Category and GetTasksInfo a null pointer, which callers must check before use.
    EXPECT_EQ(gc->GetCategoryByName("nope"), Category());
    EXPECT_EQ(gc->GetTasksInfo("nope"), nullptr);
    ASSERT_NE(gc->GetTasksInfo("cat3"), nullptr);
    EXPECT_EQ(gc->GetTasksInfo("cat3")->size(), 10u);

    EXPECT_TRUE(gc->IsAdsAllowed());
    gc->DisableAds();
    EXPECT_FALSE(gc->IsAdsAllowed());
    EXPECT_TRUE(gc->AnyAds() == false);
    gc->SetNonpersonalizedAds(true);
    EXPECT_TRUE(gc->NonpersonalizedAds());
}

// The co_return makes this a coroutine that ends as soon as it runs, so a start hook can be
// counted without doing any loading.
engine::Routine Finished() { co_return; }

// Runs Reload under four pipeline states. Only the "loading" state holds it back; a failed, a
// finished and an absent pipeline each give one scene load and one start, on the kept controller.
TEST_F(GameControllerTest, ReloadRestartsOnlyWhenNoStartIsUnderWay) {
    ListMenuAsSceneZero();
    struct Case {
        const char* name;
        PipelineStatus status;
        bool restarts;
    } cases[] = {
        {"loading", {true, false, false, false}, false},
        {"failed", {true, false, true, false}, true},
        {"ready", {true, true, false, true}, true},
        {"no pipeline", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int starts = 0;
        GameController::Hooks().initialize = [&](GameController& controller) {
            EXPECT_EQ(&controller, gc);
            ++starts;
            return Finished();
        };
        // The status is captured by value, so the probe does not depend on the loop's table.
        gc->SetPipelineProbe([status = c.status] { return status; });
        // Moves the balance away from the starting 100, to 105 in the first round and 5 more in
        // each later one, so a controller that was set up again would be noticed.
        gc->EarnCoins(5, false);
        const std::int32_t coins = gc->Coins();
        int sceneLoads = 0;
        auto sub = engine::SceneManager::sceneLoaded.Add([&](int index, const std::string&) {
            EXPECT_EQ(index, 0);
            ++sceneLoads;
        });

        gc->Reload();
        h.StepFrames(3);
        // The handler refers to sceneLoads, a local of this round, so it is removed before that
        // variable goes away.
        engine::SceneManager::sceneLoaded.Remove(sub);

        EXPECT_EQ(sceneLoads, c.restarts ? 1 : 0);
        EXPECT_EQ(starts, c.restarts ? 1 : 0);
        // The menu scene's new controller gave way to the kept one.
        EXPECT_EQ(GameController::Instance(), gc);
        EXPECT_EQ(engine::GameObject::FindObjectsOfType<GameController>().size(), 1u);
        EXPECT_EQ(gc->Coins(), coins);
    }
}

// The next level's pictures are fetched once the level is on screen and settled.
class NextLevelPreloadTest : public GameControllerTest {
protected:
    // The base setup must run first because it empties the hooks and would wipe the two installed
    // here.
    void SetUp() override {
        GameControllerTest::SetUp();
        GameController::Hooks().isLevelReady = [this] { return levelReady; };
        GameController::Hooks().loadLevelImages = [this](const Level& level) {
            requested.push_back(level.index);
            // Failures are used up one per request: with failuresLeft at 2 the answers are false,
            // false, true. The operation is already completed when returned, so the timing seen by
            // the tests comes from the controller's own waits.
            const bool ok = failuresLeft == 0;
            if (!ok) --failuresLeft;
            return engine::AsyncOp<bool>::Completed(ok);
        };
    }
    void Start() { gc->StartRoutine(gc->prepareNextLevelData()); }

    bool levelReady = false;
    int failuresLeft = 0;
    std::vector<std::int32_t> requested;
};

TEST_F(NextLevelPreloadTest, WaitsForTheReadyLevelThenThreeSeconds) {
    PlayAt("cat2", 4);
    const std::int32_t attempts = gc->attemptsToLoadNextLevelResource;
    Start();
    // The attempt is counted when the routine starts, before any time is stepped.
    EXPECT_EQ(gc->attemptsToLoadNextLevelResource, attempts + 1);
    h.Step(5.f);
    EXPECT_TRUE(requested.empty()) << "fetched before the level was ready";
    levelReady = true;
    h.Step(2.8f);
    EXPECT_TRUE(requested.empty()) << "fetched before the three seconds were up";
    // The five seconds spent unready do not count. Measured from readiness, 2.8 s is too early and
    // 2.8 + 0.4 = 3.2 s is past the three-second wait.
    h.Step(0.4f);
    EXPECT_EQ(requested, std::vector<std::int32_t>{5});
    h.Step(5.f);
    EXPECT_EQ(requested, std::vector<std::int32_t>{5}) << "a successful fetch is not repeated";
    EXPECT_EQ(gc->attemptsToLoadNextLevelResource, attempts + 1);
}

TEST_F(NextLevelPreloadTest, WhatIsFetchedAndHowOften) {
    struct Case {
        const char* name;
        int currentLevel;  // of the 10 levels of cat3
        int failures;
        std::vector<std::int32_t> requested;
    } cases[] = {
        {"first level", 1, 0, {2}},
        {"level before the last", 9, 0, {10}},
        {"last level", 10, 0, {}},
        {"two failed fetches retry", 3, 2, {4, 4, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayAt("cat3", c.currentLevel);
        // The fixture is shared by all rounds, so requests of the previous case are cleared first.
        requested.clear();
        failuresLeft = c.failures;
        levelReady = true;
        const std::int32_t attempts = gc->attemptsToLoadNextLevelResource;
        Start();
        // Twenty seconds cover the longest case: 3 s to the first fetch, then twice 1 + 3 s for
        // the retries, 11 s in all.
        h.Step(20.f);
        EXPECT_EQ(requested, c.requested);
        // Every run counts once, even on the last level where nothing is fetched. Two failures
        // give 1 + 2 = 3 attempts.
        EXPECT_EQ(gc->attemptsToLoadNextLevelResource, attempts + 1 + c.failures);
    }
}

TEST_F(NextLevelPreloadTest, RetryWaitsOneSecondAfterAFailure) {
    PlayAt("cat1", 2);
    failuresLeft = 1;
    levelReady = true;
    Start();
    h.Step(3.1f);
    ASSERT_EQ(requested, std::vector<std::int32_t>{3});
    // The retry is a fresh run: one second, then again three seconds on a ready level.
    h.Step(3.8f);
    EXPECT_EQ(requested.size(), 1u);
    // The first fetch falls at about 3 s and the second at about 3 + 1 + 3 = 7 s. The steps so far
    // add up to 6.9 s, and this one brings them to 7.3 s.
    h.Step(0.4f);
    EXPECT_EQ(requested, (std::vector<std::int32_t>{3, 3}));
}

// With no readiness hook the routine ends without fetching or retrying, yet the attempt is still
// counted once.
TEST_F(NextLevelPreloadTest, WithoutALevelStateOnlyCounts) {
    GameController::Hooks().isLevelReady = nullptr;
    PlayAt("cat1", 2);
    const std::int32_t attempts = gc->attemptsToLoadNextLevelResource;
    Start();
    h.Step(5.f);
    EXPECT_TRUE(requested.empty());
    EXPECT_EQ(gc->attemptsToLoadNextLevelResource, attempts + 1);
}

}  // namespace
}  // namespace quiz
