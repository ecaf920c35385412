#pragma once
// The one long-lived game component: settings access, coins, the progress store,
// the derived category lists and localized texts. Created in the menu scene and
// kept across scene loads; later copies destroy themselves.
#include <array>
#include <optional>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/async_op.h"
#include "core/category_progress.h"
#include "engine/core/component.h"
#include "core/placeholder_text.h"
#include "core/planned_run.h"
#include "core/records.h"
#include "engine/core/ref.h"
#include "engine/core/result.h"
#include "engine/core/routine.h"
#include "core/save_manager.h"

namespace quiz {

class GameSettings;
struct AnotherPublisherGame;
struct InAppProduct;

// What the loading pipeline reports; the start-up code installs the probe.
struct PipelineStatus {
    bool exists = false;
    bool ready = false;
    bool failed = false;
    bool loadingScreenClosed = false;
};

// Links to subsystems built on top of this one. Each is optional: an unset hook
// means the subsystem is not there (unit tests, tools).
struct GameControllerHooks {
    std::function<void()> refreshCoinsDisplay;
    std::function<std::int32_t(Hint)> hintPrice;
    // Makes `info` the level state's current progress record.
    std::function<void(const LevelInfo& info)> setCurrentProgress;
    // The start-up routine; runs at creation and after each Reload.
    std::function<engine::Routine(class GameController& controller)> initialize;
    // Next-level preload: whether the level state has its level ready, and the
    // fetch of a level's pictures (true when they are in the caches).
    std::function<bool()> isLevelReady;
    std::function<engine::AsyncOp<bool>(const Level& level)> loadLevelImages;
    std::function<void()> unloadContentBundles;
};

class GameController : public engine::Component {
public:
    static GameController* Instance() { return instance_.get(); }
    static GameControllerHooks& Hooks();

    void Awake() override;

    // Installing state directly (start-up steps and tests).
    void InstallGameSettings(std::shared_ptr<GameSettings> settings);
    // A new save store over `path`, reading the file now; the balance follows it.
    void CreateSaveManager(const std::string& path = SaveManager::DefaultPath());
    void InstallContent(std::vector<Category> tasksData, std::vector<SubCategory> subCategories,
                        LocalizedTextMap texts, std::vector<std::string> randomLetters);
    void SetPipelineProbe(std::function<PipelineStatus()> probe) { pipelineProbe_ = std::move(probe); }
    // First step of every start-up: forget everything derived from content.
    void ResetDerivedData();

    // Derived properties.
    const Level& CurrentLevel() const { return CurrentCategory.currentLevel; }
    bool IsDataReady() const;
    bool LoadingScreenClosed() const;
    bool IsSettingsReady() const { return settings_ != nullptr; }
    const std::vector<Color>& LevelColors() const;

    // Game settings, read on every call.
    std::int32_t DefaultWinReward() const;
    std::int32_t SolveTaskCost() const;
    std::int32_t StartCoins() const;
    std::int32_t FullLettersCount() const;
    bool IsThirdRowRequired() const;
    std::int32_t AddSecondLineAfterXLetters() const;
    bool DisableCharacters() const;
    bool EnableCategoryNameInHintpopup() const;
    bool DisableFireworks() const;
    bool DisablePictureMoveInWithHand() const;
    bool SimplifiedWinPopup() const;
    bool WithoutWinPopup() const;
    bool EnableSubcategories() const;
    bool ImageDescriptionButton() const;
    bool DebugButton() const;
    bool AboutButton() const;
    bool RightToLeftWords() const;
    bool MultipleCoinsAdReward() const;
    std::int32_t CoinsMultiplayer() const;
    bool EnableEducation() const;
    std::int32_t PixelateFirst() const;
    std::int32_t PixelateSecond() const;
    std::int32_t PixelateThird() const;
    std::int32_t FinalImage() const;
    float AnimationSpeed() const;
    std::int32_t PixelateCost() const;
    const std::string& Pen() const;
    float PenFrequnecy() const;
    std::int32_t HuskFrequnecy() const;
    std::int32_t ErasureCost() const;
    std::int32_t GridSize() const;
    float AimSpeed() const;
    bool DisableAiming() const;
    std::int32_t PlankCost() const;
    std::int32_t FirstBet() const;
    std::int32_t SecondBet() const;
    std::int32_t ThirdBet() const;
    std::int32_t FourthBet() const;
    bool UseBets() const;
    bool DeductCoinsWhenWrong() const;
    const std::string& BackgroundIfWithoutImage() const;
    bool EnableLevelLocking() const;
    std::int32_t UnlockedAtStart() const;
    std::int32_t MustBeAvailableAtLeast() const;
    bool EnableSubcategoryLocking() const;
    std::int32_t UnlockedSubCategoriesAtStart() const;
    std::int32_t SubCategoriesMustBeAvailableAtLeast() const;
    bool IsRatePopupNeeded() const;
    std::int32_t AfterEeachLevel() const;
    const std::string& GpAppUrl() const;
    const std::string& AppStoreUrl() const;
    bool IsMoreGamesEnabled() const;
    const std::vector<AnotherPublisherGame>& MoreGamesItems() const;
    bool AnyAds() const;
    bool RaveloAds() const;
    bool RaveloIap() const;
    bool AdMob() const;
    bool IsBanner() const;
    bool UseRewardSettingsFromConsole() const;
    bool BannerOnTop() const;
    std::int32_t BannerEachLevel() const;
    bool NonpersonalizedAds() const;
    // Changes the loaded settings in memory only; the asset is never written.
    void SetNonpersonalizedAds(bool value);
    bool GooglePlaySaves() const;
    bool InstaLoginGpGames() const;
    std::int32_t SuggestToLoginToGPGamesAfterLevel() const;
    bool GDPRconsent() const;
    bool ConsentOnStart() const;
    const std::string& PolicyLink() const;
    bool DisableAdsOnPurchase() const;
    std::int32_t CoinsAdReward() const;
    std::int32_t ShowAdAfterLevel() const;
    const std::string& DelayBetweenAds() const;
    bool Sharing() const;
    const std::string& RaveloAdsGooglePlay() const;
    const std::string& RaveloAdsIOS() const;
    const std::string& RaveloAdsAndroidRewardedID() const;
    const std::string& RaveloAdsAndroidInterstitialID() const;
    const std::string& RaveloAdsAndroidBannerID() const;
    const std::string& RaveloAdsIosRewardedID() const;
    const std::string& RaveloAdsIosInterstitialID() const;
    const std::string& RaveloAdsIosBannerID() const;
    const std::string& AdMobAndroidRewardedID() const;
    const std::string& AdMobAndroidInterstitialID() const;
    const std::string& AdMobAndroidBannerID() const;
    const std::string& AdMobIosRewardedID() const;
    const std::string& AdMobIosInterstitialID() const;
    const std::string& AdMobIosBannerID() const;
    bool UseSimpleMenu() const;
    const std::string& AppUrl() const;

    // State.
    std::vector<InAppProduct>& InAppProducts() { return _inAppProducts; }
    void SetInAppProducts(std::vector<InAppProduct> products);
    SaveManager* GetSaveManager() const { return saveManager_.get(); }
    const std::vector<Category>& Categories() const { return categories_; }
    const std::vector<SubCategory>& SubCategories() const { return subCategories_; }
    const LocalizedTextMap& LocalizedText() const { return localizedText_; }
    const std::vector<std::string>& RandomLetters() const { return randomLetters_; }
    const std::vector<Category>& TasksData() const { return tasksData_; }
    std::int32_t Coins() const { return coins_; }
    const std::string& Path() const { return path_; }
    bool IsCategoryCompleted = false;
    bool IsSharing = false;
    Category CurrentCategory;
    // The planned run the next game scene plays instead of CurrentCategory; set
    // by OpenPlannedRun, cleared when the run ends or a category is opened.
    std::optional<PlannedRun> plannedRun;
    DataToSave savedProgress;
    // Set when another, further copy of the progress asks for the saved-progress
    // window, in the colour it should open with.
    std::optional<ThemeColorEnum> savedProgressPopupColor;
    std::string errorMessage;
    bool shouldShowInterstitial = false;
    std::int32_t attemptsToLoadNextLevelResource = 0;

    // Coins.
    std::int32_t GetCoinsCount() const { return coins_; }
    void EarnCoins(std::int32_t value, bool sound);
    // The hint's price, as the level state prices it.
    void SpendCoins(Hint hint);
    void SpendCoins2(std::int32_t amount);
    // Commits the balance and whatever was staged with it now, instead of with
    // the next preference save: for payments that must survive a kill.
    void CommitCoins();

    // Progress.
    void SaveGameState(const LevelInfo& data);
    void ReloadDirectory();
    void Reload();
    // Returns whether the other copy was offered to the player.
    bool CheckIsPopupNeeded(const std::string& saveString);
    void SaveFromGP();
    void DisableAds();
    bool IsAdsAllowed() const;
    void ResetHintsOnLanguageChange();

    // Look-ups.
    std::string GetLocalizedValue(LocalizationItemType key) const;
    // Fails with "No color found with key <name>" when the theme lacks the slot.
    engine::Result<Color> GetColor(ThemeColorEnum key) const;
    Category GetCategoryByName(const std::string& name) const;
    // nullptr when no category has that folder name.
    const LevelList* GetTasksInfo(const std::string& dirname) const;

    // Category lists.
    void UpdateCategories();
    static std::vector<Category> GetCategoriesWithLockingState(std::vector<Category> categories, bool shouldLock,
                                                               std::int32_t unlockedAtStart,
                                                               std::int32_t mustBeAvailableAtLeast) {
        return quiz::GetCategoriesWithLockingState(std::move(categories), shouldLock, unlockedAtStart,
                                                   mustBeAvailableAtLeast);
    }
    void LoadNextCategory() { UpdateCategories(); }

    engine::Routine prepareNextLevelData();
    engine::Routine Initialize();

    bool Equals(const GameController& other) const { return this == &other; }
    std::size_t GetHashCode() const { return std::hash<const void*>{}(this); }

private:
    const GameSettings& Settings() const;
    GameSettings& MutableSettings();
    void AfterCoinsChanged();
    // Repairs saved entries whose level lies outside their category.
    void CheckStoredLevels();
    engine::Routine ReloadRoutine();

    static inline engine::Ref<GameController> instance_;
    std::shared_ptr<GameSettings> settings_;
    std::unique_ptr<SaveManager> saveManager_;
    std::function<PipelineStatus()> pipelineProbe_;
    std::vector<InAppProduct> _inAppProducts;
    std::vector<Category> tasksData_;
    std::vector<SubCategory> contentSubCategories_;
    std::vector<Category> categories_;
    std::vector<SubCategory> subCategories_;
    // The settings categories_ were prepared with; empty until content arrives.
    // While they hold, a new save only refreshes the progress in place.
    std::optional<std::array<std::int32_t, 9>> categoriesBasis_;
    LocalizedTextMap localizedText_;
    bool hasTexts_ = false;
    std::vector<std::string> randomLetters_;
    std::int32_t coins_ = 0;
    std::string path_;
};

}  // namespace quiz
