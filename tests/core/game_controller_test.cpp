#include <gtest/gtest.h>

#include "support/temp_dir.h"

#include <filesystem>

#include "core/game_controller.h"
#include "core/game_object.h"
#include "core/log.h"
#include "core/prefab.h"
#include "core/scene_manager.h"
#include "storage/files.h"
#include "testing/harness.h"

namespace quiz {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMenuScene = R"({"roots": [
    {"name": "GameController", "components": [{"type": "GameController"}]},
    {"name": "Canvas"}]})";

class GameControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetPrintEnabled(false);
        GameController::Hooks() = {};
        GameController::Hooks().playSound = [this](const std::string& s) { sounds.push_back(s); };
        GameController::Hooks().hintPrice = [](Hint h) { return h == Hint::complete ? 200 : 30; };
        dir = tmp.path();
        LoadMenu();
        gc = GameController::Instance();
        ASSERT_NE(gc, nullptr);

        auto settings = std::make_shared<GameSettings>();
        settings->startCoins = 100;
        settings->enableSubcategories = false;
        settings->colors = {{ThemeColorEnum::Primary, Color(1, 0, 0, 1)}};
        gc->InstallGameSettings(settings);
        gc->CreateSaveManager(SavesPath());
        std::vector<Category> content;
        for (int i = 1; i <= 6; ++i) content.push_back(Category("cat" + std::to_string(i), 10, i));
        gc->InstallContent(content, {}, Texts(), {'a', 'b'});
    }
    void TearDown() override {
        GameController::Hooks() = {};
    }
    void LoadMenu() {
        auto prefab = engine::Prefab::Parse(kMenuScene, "scenes/menu.json");
        ASSERT_TRUE(prefab.ok()) << prefab.error();
        engine::SceneManager::LoadSceneFromPrefab(*prefab, "menu");
        h.StepFrames(2);
    }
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
    std::vector<std::string> sounds;
};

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
    gc->EarnCoins(50, true);
    EXPECT_EQ(gc->Coins(), 150);
    EXPECT_EQ(gc->GetSaveManager()->GetCoins(), 150);
    EXPECT_EQ(sounds, std::vector<std::string>{"coins"});
    gc->SpendCoins(Hint::complete);  // priced above the balance: callers check first
    EXPECT_EQ(gc->Coins(), -50);
    gc->SpendCoins2(250);
    EXPECT_EQ(gc->GetSaveManager()->GetCoins(), -300);
    EXPECT_EQ(sounds.size(), 1u);
    EXPECT_EQ(FileText(), before);
}

TEST_F(GameControllerTest, LocalizedValues) {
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

    gc->ResetDerivedData();
    EXPECT_EQ(gc->GetLocalizedValue(LocalizationItemType::play_button), "");
}

TEST_F(GameControllerTest, ReloadDirectoryRestartsTheCategory) {
    LevelInfo progress;
    progress.directoryName = "cat2";
    progress.currentLevel = 7;
    progress.failedLevels = {FailedLevel(3, -20), FailedLevel(5, 0)};
    gc->SaveGameState(progress);
    gc->CurrentCategory = gc->GetCategoryByName("cat2");
    EXPECT_EQ(gc->CurrentLevel().index, 7);
    EXPECT_EQ(gc->CurrentCategory.CompletedLength(), 6);

    std::optional<LevelInfo> handedToLevelState;
    GameController::Hooks().setCurrentProgress = [&](const LevelInfo& i) { handedToLevelState = i; };
    gc->ReloadDirectory();
    ASSERT_TRUE(handedToLevelState.has_value());
    EXPECT_EQ(handedToLevelState->currentLevel, 1);
    const LevelInfo stored = gc->GetSaveManager()->GetDirectoryState("cat2");
    EXPECT_EQ(stored.currentLevel, 1);
    EXPECT_TRUE(stored.failedLevels.empty());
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
    fs::remove(SavesPath());
    std::vector<ThemeColorEnum> popups;
    GameController::Hooks().showSavedProgressPopup = [&](ThemeColorEnum c) { popups.push_back(c); };

    EXPECT_FALSE(gc->CheckIsPopupNeeded(R"({"coinsCount":5,"levelsInfo":[{"directoryName":"cat1","currentLevel":4}]})"));
    EXPECT_TRUE(popups.empty());
    EXPECT_TRUE(fs::exists(SavesPath()));  // the local record was written

    EXPECT_FALSE(gc->CheckIsPopupNeeded("{broken"));
    EXPECT_TRUE(popups.empty());

    const std::string further =
        R"({"coinsCount":900,"ads":false,"levelsInfo":[{"directoryName":"cat2","currentLevel":3}]})";
    EXPECT_TRUE(gc->CheckIsPopupNeeded(further));
    EXPECT_EQ(popups, std::vector<ThemeColorEnum>{ThemeColorEnum::Secondary});
    EXPECT_EQ(gc->savedProgress.coinsCount, 900);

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

}  // namespace
}  // namespace quiz
