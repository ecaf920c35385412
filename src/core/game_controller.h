#pragma once
// The one long-lived game component: settings access, coins, the progress store,
// the derived category lists and localized texts. Created in the menu scene and
// kept across scene loads; later copies destroy themselves.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/async_op.h"
#include "core/category_progress.h"
#include "engine/core/component.h"
#include "core/game_settings.h"
#include "core/placeholder_text.h"
#include "core/records.h"
#include "engine/core/ref.h"
#include "engine/core/result.h"
#include "engine/core/routine.h"
#include "core/save_manager.h"

namespace quiz {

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
    std::function<void(const std::string& sound)> playSound;
    std::function<void()> refreshCoinsDisplay;
    std::function<std::int32_t(Hint)> hintPrice;
    // Makes `info` the level state's current progress record.
    std::function<void(const LevelInfo& info)> setCurrentProgress;
    // Queues the saved-progress popup with the given colour.
    std::function<void(ThemeColorEnum color)> showSavedProgressPopup;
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
                        LocalizedTextMap texts, std::vector<char> randomLetters);
    void SetPipelineProbe(std::function<PipelineStatus()> probe) { pipelineProbe_ = std::move(probe); }
    // First step of every start-up: forget everything derived from content.
    void ResetDerivedData();

    // Derived properties.
    const Level& CurrentLevel() const { return CurrentCategory.currentLevel; }
    bool IsDataReady() const;
    bool LoadingScreenClosed() const;
    bool IsSettingsReady() const { return settings_ != nullptr; }
    const std::vector<Color>& LevelColors() const { return Settings().levelColors; }

    // Game settings, read on every call.
    std::int32_t DefaultWinReward() const { return Settings().defaultWinReward; }
    std::int32_t SolveTaskCost() const { return Settings().solveTaskCost; }
    std::int32_t StartCoins() const { return Settings().startCoins; }
    std::int32_t FullLettersCount() const { return Settings().fullLettersCount; }
    bool IsThirdRowRequired() const { return Settings().isThirdRowRequired; }
    std::int32_t AddSecondLineAfterXLetters() const { return Settings().addSecondLineAfterXLetters; }
    bool DisableCharacters() const { return Settings().disableCharacters; }
    bool EnableCategoryNameInHintpopup() const { return Settings().enableCategoryNameInHintpopup; }
    bool DisableFireworks() const { return Settings().disableFireworks; }
    bool DisablePictureMoveInWithHand() const { return Settings().disablePictureMoveInWithHand; }
    bool SimplifiedWinPopup() const { return Settings().simplifiedWinPopup; }
    bool WithoutWinPopup() const { return Settings().withoutWinPopup; }
    bool EnableSubcategories() const { return Settings().enableSubcategories; }
    bool ImageDescriptionButton() const { return Settings().imageDescriptionButton; }
    bool DebugButton() const { return Settings().debugButton; }
    bool AboutButton() const { return Settings().aboutButton; }
    bool RightToLeftWords() const { return Settings().rightToLeftWords; }
    bool MultipleCoinsAdReward() const { return Settings().multipleCoinsAdReward; }
    std::int32_t CoinsMultiplayer() const { return Settings().coinsMultiplayer; }
    bool EnableEducation() const { return Settings().enableEducation; }
    std::int32_t PixelateFirst() const { return Settings().pixelateFirst; }
    std::int32_t PixelateSecond() const { return Settings().pixelateSecond; }
    std::int32_t PixelateThird() const { return Settings().pixelateThird; }
    std::int32_t FinalImage() const { return Settings().finalImage; }
    float AnimationSpeed() const { return Settings().animationSpeed; }
    std::int32_t PixelateCost() const { return Settings().pixelateCost; }
    const std::string& Pen() const { return Settings().pen; }
    float PenFrequnecy() const { return Settings().penFrequnecy; }
    std::int32_t HuskFrequnecy() const { return Settings().huskFrequnecy; }
    std::int32_t ErasureCost() const { return Settings().erasureCost; }
    std::int32_t GridSize() const { return Settings().gridSize; }
    float AimSpeed() const { return Settings().aimSpeed; }
    bool DisableAiming() const { return Settings().disableAiming; }
    std::int32_t PlankCost() const { return Settings().plankCost; }
    std::int32_t FirstBet() const { return Settings().firstBet; }
    std::int32_t SecondBet() const { return Settings().secondBet; }
    std::int32_t ThirdBet() const { return Settings().thirdBet; }
    std::int32_t FourthBet() const { return Settings().fourthBet; }
    bool UseBets() const { return Settings().useBets; }
    bool DeductCoinsWhenWrong() const { return Settings().deductCoinsWhenWrong; }
    const std::string& BackgroundIfWithoutImage() const { return Settings().backgroundIfWithoutImage; }
    bool EnableLevelLocking() const { return Settings().enableLevelLocking; }
    std::int32_t UnlockedAtStart() const { return Settings().unlockedAtStart; }
    std::int32_t MustBeAvailableAtLeast() const { return Settings().mustBeAvailableAtLeast; }
    bool EnableSubcategoryLocking() const { return Settings().enableSubcategoryLocking; }
    std::int32_t UnlockedSubCategoriesAtStart() const { return Settings().unlockedSubCategoriesAtStart; }
    std::int32_t SubCategoriesMustBeAvailableAtLeast() const { return Settings().subCategoriesMustBeAvailableAtLeast; }
    bool IsRatePopupNeeded() const { return Settings().isRatePopupNeeded; }
    std::int32_t AfterEeachLevel() const { return Settings().afterEeachLevel; }
    const std::string& GpAppUrl() const { return Settings().gpAppUrl; }
    const std::string& AppStoreUrl() const { return Settings().iosAppUrl; }
    bool IsMoreGamesEnabled() const { return Settings().isMoreGamesEnabled; }
    const std::vector<AnotherPublisherGame>& MoreGamesItems() const { return Settings().moreGamesItems; }
    bool AnyAds() const { return Settings().raveloAds || Settings().adMob; }
    bool RaveloAds() const { return Settings().raveloAds; }
    bool RaveloIap() const { return Settings().raveloIap; }
    bool AdMob() const { return Settings().adMob; }
    bool IsBanner() const { return Settings().isBanner; }
    bool UseRewardSettingsFromConsole() const { return Settings().useRewardSettingsFromConsole; }
    bool BannerOnTop() const { return Settings().bannerOnTop; }
    std::int32_t BannerEachLevel() const { return Settings().bannerEachLevel; }
    bool NonpersonalizedAds() const { return Settings().nonpersonalizedAds; }
    // Changes the loaded settings in memory only; the asset is never written.
    void SetNonpersonalizedAds(bool value) { MutableSettings().nonpersonalizedAds = value; }
    bool GooglePlaySaves() const { return Settings().googlePlaySaves; }
    bool InstaLoginGpGames() const { return Settings().instaLoginGpGames; }
    std::int32_t SuggestToLoginToGPGamesAfterLevel() const { return Settings().suggestToLoginToGPGamesAfterLevel; }
    bool GDPRconsent() const { return Settings().GDPRconsent; }
    bool ConsentOnStart() const { return Settings().consentOnStart; }
    const std::string& PolicyLink() const { return Settings().policyLink; }
    bool DisableAdsOnPurchase() const { return Settings().disableAdsOnPurchase; }
    std::int32_t CoinsAdReward() const { return Settings().coinsAdReward; }
    std::int32_t ShowAdAfterLevel() const { return Settings().showAdAfterLevel; }
    const std::string& DelayBetweenAds() const { return Settings().delayBetweenAds; }
    bool Sharing() const { return Settings().sharing; }
    const std::string& RaveloAdsGooglePlay() const { return Settings().raveloAdsGooglePlay; }
    const std::string& RaveloAdsIOS() const { return Settings().raveloAdsApple; }
    const std::string& RaveloAdsAndroidRewardedID() const { return Settings().raveloAdsAndroidRewardedID; }
    const std::string& RaveloAdsAndroidInterstitialID() const { return Settings().raveloAdsAndroidInterstitialID; }
    const std::string& RaveloAdsAndroidBannerID() const { return Settings().raveloAdsAndroidBannerID; }
    const std::string& RaveloAdsIosRewardedID() const { return Settings().raveloAdsIosRewardedID; }
    const std::string& RaveloAdsIosInterstitialID() const { return Settings().raveloAdsIosInterstitialID; }
    const std::string& RaveloAdsIosBannerID() const { return Settings().raveloAdsIosBannerID; }
    const std::string& AdMobAndroidRewardedID() const { return Settings().adMobAndroidRewardedID; }
    const std::string& AdMobAndroidInterstitialID() const { return Settings().adMobAndroidInterstitialID; }
    const std::string& AdMobAndroidBannerID() const { return Settings().adMobAndroidBannerID; }
    const std::string& AdMobIosRewardedID() const { return Settings().adMobIosRewardedID; }
    const std::string& AdMobIosInterstitialID() const { return Settings().adMobIosInterstitialID; }
    const std::string& AdMobIosBannerID() const { return Settings().adMobIosBannerID; }
    bool UseSimpleMenu() const { return Settings().useSimpleMenu; }
    const std::string& AppUrl() const { return Settings().gpAppUrl; }

    // State.
    std::vector<InAppProduct>& InAppProducts() { return _inAppProducts; }
    void SetInAppProducts(std::vector<InAppProduct> products) { _inAppProducts = std::move(products); }
    SaveManager* GetSaveManager() const { return saveManager_.get(); }
    const std::vector<Category>& Categories() const { return categories_; }
    const std::vector<SubCategory>& SubCategories() const { return subCategories_; }
    const LocalizedTextMap& LocalizedText() const { return localizedText_; }
    const std::vector<char>& RandomLetters() const { return randomLetters_; }
    const std::vector<Category>& TasksData() const { return tasksData_; }
    std::int32_t Coins() const { return coins_; }
    const std::string& Path() const { return path_; }
    bool IsCategoryCompleted = false;
    bool IsSharing = false;
    Category CurrentCategory;
    DataToSave savedProgress;
    std::string errorMessage;
    bool shouldShowInterstitial = false;
    std::int32_t attemptsToLoadNextLevelResource = 0;

    // Coins.
    std::int32_t GetCoinsCount() const { return coins_; }
    void EarnCoins(std::int32_t value, bool sound);
    void SpendCoins(Hint hint, const std::any& obj = {});
    void SpendCoins2(std::int32_t amount);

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
    const std::vector<Level>* GetTasksInfo(const std::string& dirname) const;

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
    LocalizedTextMap localizedText_;
    bool hasTexts_ = false;
    std::vector<char> randomLetters_;
    std::int32_t coins_ = 0;
    std::string path_;
};

}  // namespace quiz
