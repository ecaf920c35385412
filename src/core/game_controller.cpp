/*
 * Holds the game's shared state for all scenes: settings, content, coins, progress and the
 * category lists derived from them. Awake keeps the first controller alive and starts the routine
 * set in Hooks, through which work done elsewhere is plugged in. Coin changes are staged at once
 * and written by CommitCoins or a later save, while SaveGameState stores progress and has
 * UpdateCategories renew the lists. Reload drops the derived data, loads scene 0 and starts again.
 * CreateSaveManager has to precede InstallContent if stored levels are to be checked against the
 * content.
 */
#include "core/game_controller.h"
#include "core/game_settings.h"
#include "core/sounds_controller.h"

#include <algorithm>
#include <optional>
#include <cstdint>
#include <limits>

#include "engine/core/application.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/storage/player_prefs.h"

namespace quiz {

ENGINE_COMPONENT(GameController);

namespace {

engine::Routine Nothing() { co_return; }

// One unchanging set of defaults for reads made before settings are installed; Settings returns a
// reference, so the object has to outlive the call.
const GameSettings& DefaultSettings() {
    static const GameSettings defaults;
    return defaults;
}

}  // namespace

// One set of hooks for the whole process, apart from any controller, so it can be filled before a
// controller exists and survives scene loads. Each hook may be left empty and is tested before
// use.
GameControllerHooks& GameController::Hooks() {
    static GameControllerHooks hooks;
    return hooks;
}

void GameController::Awake() {
    // The menu scene brings a controller every time it loads; the first one stays.
    if (instance_ && instance_.get() != this) {
        // Returning here matters as much as the destroy: the duplicate must neither replace
        // instance_ nor run a second start-up.
        engine::GameObject::Destroy(gameObject());
        return;
    }
    engine::Application::SetTargetFrameRate(60);
    instance_ = this;
    engine::SceneManager::DontDestroyOnLoad(gameObject());
    StartRoutine(Initialize());
}

engine::Routine GameController::Initialize() {
    if (auto& init = Hooks().initialize) return init(*this);
    return Nothing();
}

const GameSettings& GameController::Settings() const { return settings_ ? *settings_ : DefaultSettings(); }

// Creates the object on first need, since the shared defaults must not be written to; from then on
// Settings reads this one.
GameSettings& GameController::MutableSettings() {
    if (!settings_) settings_ = std::make_shared<GameSettings>();
    return *settings_;
}

void GameController::InstallGameSettings(std::shared_ptr<GameSettings> settings) {
    settings_ = std::move(settings);
    // The products become the controller's own list, which SetInAppProducts can replace without
    // touching the settings. A null pointer brings back the defaults but leaves the products as
    // they are.
    if (settings_) _inAppProducts = settings_->inAppProducts;
}

void GameController::CreateSaveManager(const std::string& path) {
    saveManager_ = std::make_unique<SaveManager>(&MutableSettings(), path);
    coins_ = saveManager_->GetCoins();
}

void GameController::InstallContent(std::vector<Category> tasksData, std::vector<SubCategory> subCategories,
                                    LocalizedTextMap texts, std::vector<std::string> randomLetters) {
    tasksData_ = std::move(tasksData);
    contentSubCategories_ = std::move(subCategories);
    // The basis holds only the number of categories, so new content of the same size would pass as
    // unchanged and UpdateCategories would refresh lists made from the old content.
    categoriesBasis_.reset();
    localizedText_ = std::move(texts);
    hasTexts_ = true;
    randomLetters_ = std::move(randomLetters);
    // Has to come before UpdateCategories, which reads the stored levels into the lists.
    CheckStoredLevels();
    UpdateCategories();
}

void GameController::CheckStoredLevels() {
    if (!saveManager_) return;
    bool changed = false;
    for (auto& entry : saveManager_->saveData.levelsInfo) {
        auto content = std::find_if(tasksData_.begin(), tasksData_.end(),
                                    [&](const Category& c) { return c.folderName == entry.directoryName; });
        // Progress of a category the content lacks is kept, so it is there again if the category
        // returns.
        if (content == tasksData_.end()) continue;
        const auto length = static_cast<std::int32_t>(content->Levels.size());
        // Level `length + 1` is a finished category; anything else past that (or
        // below 1) would open a question that does not exist.
        if (entry.currentLevel >= 1 && entry.currentLevel <= length + 1) continue;
        engine::Log::Error("Stored level " + std::to_string(entry.currentLevel) + " of " + entry.directoryName +
                           " is outside its " + std::to_string(length) + " levels; starting it again");
        // Copied out first, because the next line wipes the entry it is read from.
        const std::string name = entry.directoryName;
        entry = LevelInfo();
        entry.directoryName = name;
        entry.currentLevel = 1;
        changed = true;
    }
    if (changed) saveManager_->Save();
}

// Forgets the loaded texts and lists. With no probe IsDataReady is false, so menus that ask it
// wait until a new probe is set; settings, coins and the save manager are untouched.
void GameController::ResetDerivedData() {
    if (auto& unload = Hooks().unloadContentBundles) unload();
    pipelineProbe_ = nullptr;
    categories_.clear();
    subCategories_.clear();
    categoriesBasis_.reset();
    randomLetters_.clear();
    localizedText_.clear();
    hasTexts_ = false;
}

// Without a probe no start-up has reported in, which counts as not ready; a failed one does too,
// even with ready set.
bool GameController::IsDataReady() const {
    if (!pipelineProbe_) return false;
    const PipelineStatus s = pipelineProbe_();
    return s.exists && s.ready && !s.failed;
}

bool GameController::LoadingScreenClosed() const {
    if (!pipelineProbe_) return false;
    const PipelineStatus s = pipelineProbe_();
    return s.exists && s.loadingScreenClosed;
}

namespace {

// Balances stop at the ends of their range instead of wrapping around.
std::int32_t Saturated(std::int64_t value) {
    // Takes a 64-bit value so that the sum is complete before the clamp: 2147483647 plus 5 gives
    // 2147483647 instead of a negative balance.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

// Ends each change of coins_ made by earning or spending: the save manager gets the balance before
// its journal is staged, and the display is refreshed last, even without a save manager.
void GameController::AfterCoinsChanged() {
    if (saveManager_) {
        saveManager_->SetCoinsData(coins_);
        // Rides along with the next preference save, together with the progress
        // the coins were paid for.
        saveManager_->StageJournal();
    }
    if (auto& refresh = Hooks().refreshCoinsDisplay) refresh();
}

void GameController::EarnCoins(std::int32_t value, bool sound) {
    coins_ = Saturated(std::int64_t{coins_} + value);
    if (sound) PlaySound("coins");
    AfterCoinsChanged();
}

void GameController::SpendCoins(Hint hint) {
    const auto& price = Hooks().hintPrice;
    // Without a price hook a hint costs nothing. The balance is not compared with the price, so
    // callers have to ask first whether it is enough.
    coins_ = Saturated(std::int64_t{coins_} - (price ? price(hint) : 0));
    AfterCoinsChanged();
}

void GameController::SpendCoins2(std::int32_t amount) {
    coins_ = Saturated(std::int64_t{coins_} - amount);
    AfterCoinsChanged();
}

// Writes staged coins to disk. Before a save manager exists only the preferences can be saved, and
// only if their store is open; a failure there is logged, not returned.
void GameController::CommitCoins() {
    if (saveManager_) {
        saveManager_->Save();  // commits the preferences first, then writes saves.json
    } else if (engine::PlayerPrefs::IsOpen()) {
        if (auto st = engine::PlayerPrefs::Save(); !st) engine::Log::Error("Preferences not saved: " + st.error());
    }
}

void GameController::SaveGameState(const LevelInfo& data) {
    if (!saveManager_) {
        engine::Log::Error("Progress not saved: the save store does not exist yet");
        return;
    }
    saveManager_->SetDirectoryState(data);
    saveManager_->Save();
    UpdateCategories();
}

void GameController::ReloadDirectory() {
    LevelInfo fresh;
    fresh.directoryName = CurrentCategory.folderName;
    fresh.currentLevel = 1;
    if (auto& set = Hooks().setCurrentProgress) set(fresh);
    SaveGameState(fresh);
}

void GameController::Reload() {
    if (pipelineProbe_) {
        const PipelineStatus s = pipelineProbe_();
        // A second reload now would clear data the running start-up is filling in. A finished or
        // failed start-up, or none, lets the reload go on.
        if (s.exists && !s.ready && !s.failed) return;  // a start-up is under way
    }
    StartRoutine(ReloadRoutine());
}

engine::Routine GameController::ReloadRoutine() {
    // The reloaded menus must wait for the new start: with the old content still
    // counted as ready they would fill their texts from it (the old language) and
    // open popups on the old start's popup controller.
    ResetDerivedData();
    auto load = engine::SceneManager::LoadSceneAsync(0);
    co_await load;
    // Started only once the scene has loaded. This routine is still there to do it because Awake
    // marked the controller's object to survive scene loads.
    StartRoutine(Initialize());
}

// Decides between the local progress and another copy given as text. An unreadable copy is logged
// and ignored, a copy that is not ahead makes the local progress be saved, and one further on is
// kept in savedProgress for SaveFromGP and gives true.
bool GameController::CheckIsPopupNeeded(const std::string& saveString) {
    if (!saveManager_) return false;
    auto atLeastAsFar = saveManager_->Compare(saveString);
    if (!atLeastAsFar) {
        engine::Log::Error("Another copy of the progress could not be read: " + atLeastAsFar.error());
        return false;
    }
    if (*atLeastAsFar) {
        saveManager_->Save();
        return false;
    }
    // Compare has just read the same text without an error, and .value() relies on that.
    savedProgress = SaveManager::StringToStruct(saveString).value();
    // The saved-progress window is not part of the game yet: the request waits
    // here for it, and the log says it was due.
    savedProgressPopupColor = ThemeColorEnum::Secondary;
    engine::Log::Info(std::string("Popup due: SavedProgressPopup (") + ToString(ThemeColorEnum::Secondary) + ")");
    return true;
}

// Takes over the copy that CheckIsPopupNeeded left in savedProgress, so it has to run after that
// returned true. Categories the copy does not list keep their local progress. The save comes
// before the reload, which starts the game again.
void GameController::SaveFromGP() {
    if (!saveManager_) return;
    saveManager_->SetCoinsData(savedProgress.coinsCount);
    saveManager_->SetAds(savedProgress.ads);
    for (const auto& entry : savedProgress.levelsInfo) saveManager_->SetDirectoryState(entry);
    saveManager_->Save();
    Reload();
}

void GameController::DisableAds() {
    if (saveManager_) saveManager_->SetAds(false);
}

// Ads count as allowed until a save manager can say otherwise.
bool GameController::IsAdsAllowed() const { return saveManager_ ? saveManager_->GetAds() : true; }

void GameController::ResetHintsOnLanguageChange() {
    if (!saveManager_) return;
    saveManager_->ResetLetters();
    saveManager_->Save();
}

std::string GameController::GetLocalizedValue(LocalizationItemType key) const {
    // Empty means that there is nothing to show yet, whereas "Undefined" below marks a key that
    // the loaded texts lack.
    if (key == LocalizationItemType::empty || !hasTexts_) return "";
    auto it = localizedText_.find(key);
    if (it == localizedText_.end()) return "Undefined";
    return RenderPlaceholders(it->second, key, localizedText_, CurrentCategory.localizedName);
}

// The first entry with the key wins. A missing color is logged and returned as a failure, so
// callers must check the result before using the color.
engine::Result<Color> GameController::GetColor(ThemeColorEnum key) const {
    for (const auto& c : Settings().colors) {
        if (c.key == key) return engine::Result<Color>::Ok(c.color);
    }
    std::string message = std::string("No color found with key ") + ToString(key);
    engine::Log::Error(message);
    return engine::Result<Color>::Fail(std::move(message));
}

Category GameController::GetCategoryByName(const std::string& name) const {
    for (const auto& c : categories_) {
        if (c.folderName == name) return c;
    }
    return Category();
}

// Points into categories_, which UpdateCategories may reorder or replace and ResetDerivedData
// empties, so the pointer is for immediate use. Null means an unknown name.
const LevelList* GameController::GetTasksInfo(const std::string& dirname) const {
    for (const auto& c : categories_) {
        if (c.folderName == dirname) return &c.Levels;
    }
    return nullptr;
}

// Brings the category lists in line with the saved progress. If the settings in the basis and the
// number of categories are as before, the lists are refreshed in place; otherwise they are
// computed anew from the content.
void GameController::UpdateCategories() {
    // With no save manager every category is shown as not started, at level 1.
    SavedStateLookup lookup = [this](const std::string& name) {
        if (saveManager_) return saveManager_->GetDirectoryState(name);
        LevelInfo fresh;
        fresh.directoryName = name;
        fresh.currentLevel = 1;
        fresh.isNewRecord = true;
        return fresh;
    };
    const GameSettings& s = Settings();
    // Values whose change calls for newly computed lists. A setting newly used by
    // ComputeCategoryLists belongs here too, or a change to it would go unnoticed.
    const std::array<std::int32_t, 9> basis = {s.enableSubcategories,      s.enableLevelLocking,
                                               s.unlockedAtStart,          s.mustBeAvailableAtLeast,
                                               s.enableSubcategoryLocking, s.unlockedSubCategoriesAtStart,
                                               s.subCategoriesMustBeAvailableAtLeast, s.defaultWinReward,
                                               static_cast<std::int32_t>(tasksData_.size())};
    if (categoriesBasis_ == basis) {
        // The lists are moved out and back to avoid copying the levels, so the lookup must not
        // read categories_ during the refresh. Subcategories go along only when enabled, matching
        // the empty optional that ComputeCategoryLists gives otherwise.
        CategoryLists lists;
        lists.categories = std::move(categories_);
        if (s.enableSubcategories) lists.subCategories = std::move(subCategories_);
        RefreshCategoryLists(lists, s, lookup);
        categories_ = std::move(lists.categories);
        if (lists.subCategories) subCategories_ = std::move(*lists.subCategories);
    } else {
        CategoryLists lists = ComputeCategoryLists(tasksData_, contentSubCategories_, s, lookup);
        categories_ = std::move(lists.categories);
        if (lists.subCategories) subCategories_ = std::move(*lists.subCategories);
        categoriesBasis_ = basis;
    }
    // CurrentCategory is a copy and would keep showing old progress, so it is replaced by the new
    // entry of the same folder. One whose sortingIndex is 0 or less is left as it is.
    if (CurrentCategory.sortingIndex > 0) {
        auto it = std::find_if(categories_.begin(), categories_.end(),
                               [&](const Category& c) { return c.folderName == CurrentCategory.folderName; });
        if (it != categories_.end() && it->sortingIndex > 0) CurrentCategory = *it;
    }
}

// Loads the images of the level after the current one ahead of time. Waits until the hook reports
// the level ready and then three seconds more, finds the next level and calls the load hook; a
// failed load starts the whole routine again after a second, with no limit on attempts here.
engine::Routine GameController::prepareNextLevelData() {
    ++attemptsToLoadNextLevelResource;
    if (!Hooks().isLevelReady) co_return;
    co_await engine::WaitUntil([] { return Hooks().isLevelReady && Hooks().isLevelReady(); });
    co_await engine::WaitForSeconds(3.f);
    // The controller may be gone after the waits, so it is fetched anew instead of going through
    // this.
    GameController* self = Instance();
    if (!self) co_return;
    const Level current = self->CurrentLevel();
    if (current.index >= self->CurrentCategory.Length()) co_return;
    const auto& levels = self->CurrentCategory.Levels;
    // Shown levels are numbered 1..n in order, so the next one sits at the current number.
    const auto at = static_cast<std::size_t>(std::max(current.index, 0));
    std::optional<Level> next;
    // At level 4 the next one is expected in levels[4], with index 5. The index is compared
    // because a list in another order would give the wrong level; the search then looks for it.
    if (at < levels.size() && levels[at].index == current.index + 1) {
        next = levels[at];
    } else {
        auto it = std::find_if(levels.begin(), levels.end(), [&](const Level& l) { return l.index == current.index + 1; });
        if (it != levels.end()) next = *it;
    }
    if (!next || !Hooks().loadLevelImages) co_return;
    // A copy, because the lists may be rebuilt while the load is awaited.
    const Level nextLevel = *next;
    auto op = Hooks().loadLevelImages(nextLevel);
    const bool loaded = co_await op;
    if (loaded) co_return;
    co_await engine::WaitForSeconds(1.f);
    if (GameController* again = Instance()) again->StartRoutine(again->prepareNextLevelData());
}

// ---- settings accessors ----

void GameController::SetInAppProducts(std::vector<InAppProduct> products) { _inAppProducts = std::move(products); }

// Reads from here on go through Settings, so they give defaults until settings are installed.
// References point into that object and must not be kept across InstallGameSettings.
const std::vector<Color>& GameController::LevelColors() const { return Settings().levelColors; }
std::int32_t GameController::DefaultWinReward() const { return Settings().defaultWinReward; }
std::int32_t GameController::SolveTaskCost() const { return Settings().solveTaskCost; }
std::int32_t GameController::StartCoins() const { return Settings().startCoins; }
std::int32_t GameController::FullLettersCount() const { return Settings().fullLettersCount; }
bool GameController::IsThirdRowRequired() const { return Settings().isThirdRowRequired; }
std::int32_t GameController::AddSecondLineAfterXLetters() const { return Settings().addSecondLineAfterXLetters; }
bool GameController::DisableCharacters() const { return Settings().disableCharacters; }
bool GameController::EnableCategoryNameInHintpopup() const { return Settings().enableCategoryNameInHintpopup; }
bool GameController::DisableFireworks() const { return Settings().disableFireworks; }
bool GameController::DisablePictureMoveInWithHand() const { return Settings().disablePictureMoveInWithHand; }
bool GameController::SimplifiedWinPopup() const { return Settings().simplifiedWinPopup; }
bool GameController::WithoutWinPopup() const { return Settings().withoutWinPopup; }
bool GameController::EnableSubcategories() const { return Settings().enableSubcategories; }
bool GameController::ImageDescriptionButton() const { return Settings().imageDescriptionButton; }
bool GameController::DebugButton() const { return Settings().debugButton; }
bool GameController::AboutButton() const { return Settings().aboutButton; }
bool GameController::RightToLeftWords() const { return Settings().rightToLeftWords; }
bool GameController::MultipleCoinsAdReward() const { return Settings().multipleCoinsAdReward; }
std::int32_t GameController::CoinsMultiplayer() const { return Settings().coinsMultiplayer; }
bool GameController::EnableEducation() const { return Settings().enableEducation; }
std::int32_t GameController::PixelateFirst() const { return Settings().pixelateFirst; }
std::int32_t GameController::PixelateSecond() const { return Settings().pixelateSecond; }
std::int32_t GameController::PixelateThird() const { return Settings().pixelateThird; }
std::int32_t GameController::FinalImage() const { return Settings().finalImage; }
float GameController::AnimationSpeed() const { return Settings().animationSpeed; }
std::int32_t GameController::PixelateCost() const { return Settings().pixelateCost; }
const std::string& GameController::Pen() const { return Settings().pen; }
float GameController::PenFrequnecy() const { return Settings().penFrequnecy; }
std::int32_t GameController::HuskFrequnecy() const { return Settings().huskFrequnecy; }
std::int32_t GameController::ErasureCost() const { return Settings().erasureCost; }
std::int32_t GameController::GridSize() const { return Settings().gridSize; }
float GameController::AimSpeed() const { return Settings().aimSpeed; }
bool GameController::DisableAiming() const { return Settings().disableAiming; }
std::int32_t GameController::PlankCost() const { return Settings().plankCost; }
std::int32_t GameController::FirstBet() const { return Settings().firstBet; }
std::int32_t GameController::SecondBet() const { return Settings().secondBet; }
std::int32_t GameController::ThirdBet() const { return Settings().thirdBet; }
std::int32_t GameController::FourthBet() const { return Settings().fourthBet; }
bool GameController::UseBets() const { return Settings().useBets; }
bool GameController::DeductCoinsWhenWrong() const { return Settings().deductCoinsWhenWrong; }
const std::string& GameController::BackgroundIfWithoutImage() const { return Settings().backgroundIfWithoutImage; }
bool GameController::EnableLevelLocking() const { return Settings().enableLevelLocking; }
std::int32_t GameController::UnlockedAtStart() const { return Settings().unlockedAtStart; }
std::int32_t GameController::MustBeAvailableAtLeast() const { return Settings().mustBeAvailableAtLeast; }
bool GameController::EnableSubcategoryLocking() const { return Settings().enableSubcategoryLocking; }
std::int32_t GameController::UnlockedSubCategoriesAtStart() const { return Settings().unlockedSubCategoriesAtStart; }
std::int32_t GameController::SubCategoriesMustBeAvailableAtLeast() const { return Settings().subCategoriesMustBeAvailableAtLeast; }
bool GameController::IsRatePopupNeeded() const { return Settings().isRatePopupNeeded; }
std::int32_t GameController::AfterEeachLevel() const { return Settings().afterEeachLevel; }
const std::string& GameController::GpAppUrl() const { return Settings().gpAppUrl; }
const std::string& GameController::AppStoreUrl() const { return Settings().iosAppUrl; }
bool GameController::IsMoreGamesEnabled() const { return Settings().isMoreGamesEnabled; }
const std::vector<AnotherPublisherGame>& GameController::MoreGamesItems() const { return Settings().moreGamesItems; }
bool GameController::AnyAds() const { return Settings().raveloAds || Settings().adMob; }
bool GameController::RaveloAds() const { return Settings().raveloAds; }
bool GameController::RaveloIap() const { return Settings().raveloIap; }
bool GameController::AdMob() const { return Settings().adMob; }
bool GameController::IsBanner() const { return Settings().isBanner; }
bool GameController::UseRewardSettingsFromConsole() const { return Settings().useRewardSettingsFromConsole; }
bool GameController::BannerOnTop() const { return Settings().bannerOnTop; }
std::int32_t GameController::BannerEachLevel() const { return Settings().bannerEachLevel; }
bool GameController::NonpersonalizedAds() const { return Settings().nonpersonalizedAds; }
// Goes through MutableSettings, so without installed settings it creates an object rather than
// changing the shared defaults. The value is not saved here.
void GameController::SetNonpersonalizedAds(bool value) { MutableSettings().nonpersonalizedAds = value; }
bool GameController::GooglePlaySaves() const { return Settings().googlePlaySaves; }
bool GameController::InstaLoginGpGames() const { return Settings().instaLoginGpGames; }
std::int32_t GameController::SuggestToLoginToGPGamesAfterLevel() const { return Settings().suggestToLoginToGPGamesAfterLevel; }
bool GameController::GDPRconsent() const { return Settings().GDPRconsent; }
bool GameController::ConsentOnStart() const { return Settings().consentOnStart; }
const std::string& GameController::PolicyLink() const { return Settings().policyLink; }
bool GameController::DisableAdsOnPurchase() const { return Settings().disableAdsOnPurchase; }
std::int32_t GameController::CoinsAdReward() const { return Settings().coinsAdReward; }
std::int32_t GameController::ShowAdAfterLevel() const { return Settings().showAdAfterLevel; }
const std::string& GameController::DelayBetweenAds() const { return Settings().delayBetweenAds; }
bool GameController::Sharing() const { return Settings().sharing; }
const std::string& GameController::RaveloAdsGooglePlay() const { return Settings().raveloAdsGooglePlay; }
const std::string& GameController::RaveloAdsIOS() const { return Settings().raveloAdsApple; }
const std::string& GameController::RaveloAdsAndroidRewardedID() const { return Settings().raveloAdsAndroidRewardedID; }
const std::string& GameController::RaveloAdsAndroidInterstitialID() const { return Settings().raveloAdsAndroidInterstitialID; }
const std::string& GameController::RaveloAdsAndroidBannerID() const { return Settings().raveloAdsAndroidBannerID; }
const std::string& GameController::RaveloAdsIosRewardedID() const { return Settings().raveloAdsIosRewardedID; }
const std::string& GameController::RaveloAdsIosInterstitialID() const { return Settings().raveloAdsIosInterstitialID; }
const std::string& GameController::RaveloAdsIosBannerID() const { return Settings().raveloAdsIosBannerID; }
const std::string& GameController::AdMobAndroidRewardedID() const { return Settings().adMobAndroidRewardedID; }
const std::string& GameController::AdMobAndroidInterstitialID() const { return Settings().adMobAndroidInterstitialID; }
const std::string& GameController::AdMobAndroidBannerID() const { return Settings().adMobAndroidBannerID; }
const std::string& GameController::AdMobIosRewardedID() const { return Settings().adMobIosRewardedID; }
const std::string& GameController::AdMobIosInterstitialID() const { return Settings().adMobIosInterstitialID; }
const std::string& GameController::AdMobIosBannerID() const { return Settings().adMobIosBannerID; }
bool GameController::UseSimpleMenu() const { return Settings().useSimpleMenu; }
const std::string& GameController::AppUrl() const { return Settings().gpAppUrl; }

}  // namespace quiz
