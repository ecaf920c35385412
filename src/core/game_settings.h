/*
 * Defines the settings as plain value types whose members carry their own defaults. Loading runs
 * from LoadAsset, which fetches the text, through FromJson, and ends in a Result holding either
 * the settings or an error message. Each Describe pairs members with their JSON keys and passes
 * them by reference, so one list can serve both reading and writing. A new setting therefore needs
 * two edits, the member and its line in Describe. EditorController stands apart from that path and
 * keeps one process-wide instance.
 */
#pragma once
// The game's configuration, loaded from the settings asset "Game". Read-only at
// run time; only nonpersonalizedAds is overwritten in memory at start.
#include <cstdint>
#include <string>
#include <vector>

#include "core/records.h"
#include "engine/core/result.h"

namespace quiz {

// An entry of the more-games popup.
struct AnotherPublisherGame {
    std::string gameName;
    std::string gameLink;
    std::string gameDescription;
    std::string gamePicture;  // sprite path
    // The defaulted comparison of GameSettings compares moreGamesItems element by element and
    // needs this operator; without it that comparison would be deleted.
    bool operator==(const AnotherPublisherGame&) const = default;
    template <class F>
    void Describe(F& f) {
        // The quoted text is the external name. A member can be renamed freely, but changing the
        // key stops it matching JSON already written with the old one.
        f("gameName", gameName);
        f("gameLink", gameLink);
        f("gameDescription", gameDescription);
        f("gamePicture", gamePicture);
    }
};

// A coin pack of the store.
struct InAppProduct {
    std::string productId;
    // The initializer matters: a plain `InAppProduct p;` would otherwise leave this integer
    // indeterminate, while the strings start empty by themselves.
    std::int32_t coinsReward = 0;
    std::string buttonDescription;
    // Held as display text, so it cannot be used for sums or comparisons of amount.
    std::string localPrice;
    std::string icon;  // sprite path
    bool operator==(const InAppProduct&) const = default;
    template <class F>
    void Describe(F& f) {
        f("productId", productId);
        f("coinsReward", coinsReward);
        f("buttonDescription", buttonDescription);
        f("localPrice", localPrice);
        f("icon", icon);
    }
};

// A copyable value with an initializer or an empty start for every setting, so a default-built
// object is usable without an asset; EditorGamesettings relies on that. Nothing in the class
// checks ranges or relations between members, so code that reads a number must cope with whatever
// the asset supplies.
class GameSettings {
public:
    // Editor panel fold states; the game never reads them.
    bool isRaveloIapSettingOpened = false;
    bool isAdsSettingOpened = false;
    bool isRaveloAdsSettingOpened = false;
    bool isRaveloAdMobSettingOpened = false;
    bool isGDPRSettingOpened = false;
    bool isSharingOptionsOpened = false;
    bool isGeneralOpened = false;
    bool isAdsIapOpened = false;
    bool isUIOpened = false;
    bool isColorsOpened = false;

    // The coin amounts are balanced against each other, so weigh them together when changing one.
    // With these defaults 1000 starting coins cover five solves at 200, and four wins at 60 bring
    // in 240, enough for one more.
    std::int32_t defaultWinReward = 60;
    std::int32_t solveTaskCost = 200;
    std::int32_t startCoins = 1000;
    std::int32_t fullLettersCount = 16;
    bool isThirdRowRequired = false;
    std::int32_t addSecondLineAfterXLetters = 12;
    bool disableCharacters = false;
    bool enableCategoryNameInHintpopup = true;
    bool disableFireworks = false;
    bool disablePictureMoveInWithHand = false;
    bool simplifiedWinPopup = false;
    bool withoutWinPopup = false;
    bool enableSubcategories = true;
    bool imageDescriptionButton = false;
    bool debugButton = true;
    bool aboutButton = true;
    bool rightToLeftWords = false;
    bool multipleCoinsAdReward = true;
    std::int32_t coinsMultiplayer = 3;
    std::string gpAppUrl = "https://example.com/store/geoquiz";
    std::string iosAppUrl = "https://example.com/appstore/geoquiz";
    bool enableEducation = true;
    // Four independent integers. The defaults rise 15, 20, 25, 50, but no code here keeps that
    // order, so an asset may supply them in another.
    std::int32_t pixelateFirst = 15;
    std::int32_t pixelateSecond = 20;
    std::int32_t pixelateThird = 25;
    std::int32_t finalImage = 50;
    float animationSpeed = 4.0f;
    std::int32_t pixelateCost = 0;
    std::string pen;  // resource path of the texture
    std::int32_t erasureCost = 5;
    // 0.15 has no exact binary form, so comparing this float with the double literal 0.15 gives
    // false; compare with 0.15f instead.
    float penFrequnecy = 0.15f;
    std::int32_t huskFrequnecy = 3;
    std::int32_t gridSize = 5;
    float aimSpeed = 6.0f;
    bool disableAiming = false;
    std::int32_t plankCost = 20;
    // The stakes are separate members rather than a list, so a fifth one would need its own
    // member, Describe line and accessor. The defaults go up in steps of 10, from 50 to 80.
    std::int32_t firstBet = 50;
    std::int32_t secondBet = 60;
    std::int32_t thirdBet = 70;
    std::int32_t fourthBet = 80;
    bool useBets = false;
    bool deductCoinsWhenWrong = false;
    std::string backgroundIfWithoutImage;  // resource path of the picture
    // A switch followed by two counts. The subcategory settings below repeat the shape with 2 and
    // 1 in place of 4 and 2, so a change to how one group works probably concerns the other as
    // well.
    bool enableLevelLocking = true;
    std::int32_t unlockedAtStart = 4;
    std::int32_t mustBeAvailableAtLeast = 2;
    bool enableSubcategoryLocking = true;
    std::int32_t unlockedSubCategoriesAtStart = 2;
    std::int32_t subCategoriesMustBeAvailableAtLeast = 1;
    bool isRatePopupNeeded = true;
    std::int32_t afterEeachLevel = 10;
    bool isMoreGamesEnabled = false;
    std::vector<AnotherPublisherGame> moreGamesItems;
    bool useSimpleMenu = false;
    // Both colour lists are empty until something fills them, so a default-built object has no
    // colours to look up.
    std::vector<ThemeColor> colors;
    std::vector<Color> levelColors;
    // Independent flags: raveloAds and adMob can both be true in one object, and choosing between
    // them is left to the code that reads them.
    bool raveloAds = false;
    bool raveloIap = false;
    bool adMob = false;
    bool isBanner = false;
    bool bannerOnTop = false;
    std::int32_t bannerEachLevel = 3;
    // GameController::SetNonpersonalizedAds changes this in memory only, so loading the asset
    // again brings back the value stored there. ToString called on the changed object writes the
    // changed value.
    bool nonpersonalizedAds = false;
    bool googlePlaySaves = false;
    bool instaLoginGpGames = false;
    std::int32_t suggestToLoginToGPGamesAfterLevel = 10;
    bool GDPRconsent = false;
    bool consentOnStart = true;
    bool gdprButton = true;
    std::string policyLink = "https://example.com/privacy";
    // GameController::InAppProducts() hands out a different vector, so edits made through it do
    // not reach this list.
    std::vector<InAppProduct> inAppProducts;
    bool disableAdsOnPurchase = false;
    std::string raveloAdsGooglePlay = "";
    std::string raveloAdsApple = "";
    // Rewarded, interstitial and banner IDs exist once for Android and once for iOS. The object
    // carries both sets on either platform, so the caller has to pick the right one.
    std::string raveloAdsAndroidRewardedID = "Android_Rewarded";
    std::string raveloAdsAndroidInterstitialID = "Android_Interstitial";
    std::string raveloAdsAndroidBannerID = "Android_Banner";
    std::string raveloAdsIosRewardedID = "IOS_Rewarded";
    std::string raveloAdsIosInterstitialID = "IOS_Interstitial";
    std::string raveloAdsIosBannerID = "IOS_Banner";
    std::int32_t coinsAdReward = 100;
    std::int32_t showAdAfterLevel = 5;
    // Kept as text and not parsed by this class, so a reader that needs a duration has to convert
    // it and handle text that does not convert.
    std::string delayBetweenAds = "00:00:10";
    bool sharing = false;
    bool useRewardSettingsFromConsole = false;
    std::string adMobAndroidRewardedID = "ca-app-pub-3940256099942544/5224354917";
    std::string adMobAndroidInterstitialID = "ca-app-pub-3940256099942544/1033173712";
    std::string adMobAndroidBannerID = "ca-app-pub-3940256099942544/6300978111";
    std::string adMobIosRewardedID = "ca-app-pub-3940256099942544/1712485313";
    std::string adMobIosInterstitialID = "ca-app-pub-3940256099942544/4411468910";
    std::string adMobIosBannerID = "ca-app-pub-3940256099942544/2934735716";

    // The whole object as compact JSON.
    std::string ToString() const;
    // Parse errors come back in the Result, so test it before using the value, as LoadAsset does.
    static engine::Result<GameSettings> FromJson(std::string_view text);
    // The settings asset "Game" from the built-in resource store.
    static engine::Result<GameSettings> LoadAsset(const std::string& assetPath = "details/settings/Game");

    // Compares every member, including the editor fold states: two objects that differ only in
    // isUIOpened are unequal. Lists must match in order as well as content, and floats must match
    // exactly.
    bool operator==(const GameSettings&) const = default;

    // A member missing from this list would still count in the comparison above, yet the visitor
    // would never see it. Its value would be lost on the way through JSON, and a changed object
    // would no longer equal its own reloaded copy.
    template <class F>
    void Describe(F& f) {
        // The fold states are listed too, so editing tools can keep their panel layout along with
        // the settings.
        f("isRaveloIapSettingOpened", isRaveloIapSettingOpened);
        f("isAdsSettingOpened", isAdsSettingOpened);
        f("isRaveloAdsSettingOpened", isRaveloAdsSettingOpened);
        f("isRaveloAdMobSettingOpened", isRaveloAdMobSettingOpened);
        f("isGDPRSettingOpened", isGDPRSettingOpened);
        f("isSharingOptionsOpened", isSharingOptionsOpened);
        f("isGeneralOpened", isGeneralOpened);
        f("isAdsIapOpened", isAdsIapOpened);
        f("isUIOpened", isUIOpened);
        f("isColorsOpened", isColorsOpened);
        f("defaultWinReward", defaultWinReward);
        f("solveTaskCost", solveTaskCost);
        f("startCoins", startCoins);
        f("fullLettersCount", fullLettersCount);
        f("isThirdRowRequired", isThirdRowRequired);
        f("addSecondLineAfterXLetters", addSecondLineAfterXLetters);
        f("disableCharacters", disableCharacters);
        f("enableCategoryNameInHintpopup", enableCategoryNameInHintpopup);
        f("disableFireworks", disableFireworks);
        f("disablePictureMoveInWithHand", disablePictureMoveInWithHand);
        f("simplifiedWinPopup", simplifiedWinPopup);
        f("withoutWinPopup", withoutWinPopup);
        f("enableSubcategories", enableSubcategories);
        f("imageDescriptionButton", imageDescriptionButton);
        f("debugButton", debugButton);
        f("aboutButton", aboutButton);
        f("rightToLeftWords", rightToLeftWords);
        f("multipleCoinsAdReward", multipleCoinsAdReward);
        f("coinsMultiplayer", coinsMultiplayer);
        f("gpAppUrl", gpAppUrl);
        f("iosAppUrl", iosAppUrl);
        f("enableEducation", enableEducation);
        f("pixelateFirst", pixelateFirst);
        f("pixelateSecond", pixelateSecond);
        f("pixelateThird", pixelateThird);
        f("finalImage", finalImage);
        f("animationSpeed", animationSpeed);
        f("pixelateCost", pixelateCost);
        f("pen", pen);
        f("erasureCost", erasureCost);
        // The key repeats the member's spelling letter for letter. Respelling it here alone would
        // cut the link to JSON that uses this form.
        f("penFrequnecy", penFrequnecy);
        f("huskFrequnecy", huskFrequnecy);
        f("gridSize", gridSize);
        f("aimSpeed", aimSpeed);
        f("disableAiming", disableAiming);
        f("plankCost", plankCost);
        f("firstBet", firstBet);
        f("secondBet", secondBet);
        f("thirdBet", thirdBet);
        f("fourthBet", fourthBet);
        f("useBets", useBets);
        f("deductCoinsWhenWrong", deductCoinsWhenWrong);
        f("backgroundIfWithoutImage", backgroundIfWithoutImage);
        f("enableLevelLocking", enableLevelLocking);
        f("unlockedAtStart", unlockedAtStart);
        f("mustBeAvailableAtLeast", mustBeAvailableAtLeast);
        f("enableSubcategoryLocking", enableSubcategoryLocking);
        f("unlockedSubCategoriesAtStart", unlockedSubCategoriesAtStart);
        f("subCategoriesMustBeAvailableAtLeast", subCategoriesMustBeAvailableAtLeast);
        f("isRatePopupNeeded", isRatePopupNeeded);
        f("afterEeachLevel", afterEeachLevel);
        f("isMoreGamesEnabled", isMoreGamesEnabled);
        // A list of records: its elements have a Describe of their own, so their keys are
        // maintained there. The same holds for inAppProducts.
        f("moreGamesItems", moreGamesItems);
        f("useSimpleMenu", useSimpleMenu);
        f("colors", colors);
        f("levelColors", levelColors);
        f("raveloAds", raveloAds);
        f("raveloIap", raveloIap);
        f("adMob", adMob);
        f("isBanner", isBanner);
        f("bannerOnTop", bannerOnTop);
        f("bannerEachLevel", bannerEachLevel);
        f("nonpersonalizedAds", nonpersonalizedAds);
        f("googlePlaySaves", googlePlaySaves);
        f("instaLoginGpGames", instaLoginGpGames);
        f("suggestToLoginToGPGamesAfterLevel", suggestToLoginToGPGamesAfterLevel);
        // Starts with capitals, unlike its neighbours; JSON names are case-sensitive, so the key
        // has to keep them.
        f("GDPRconsent", GDPRconsent);
        f("consentOnStart", consentOnStart);
        f("gdprButton", gdprButton);
        f("policyLink", policyLink);
        f("inAppProducts", inAppProducts);
        f("disableAdsOnPurchase", disableAdsOnPurchase);
        f("raveloAdsGooglePlay", raveloAdsGooglePlay);
        f("raveloAdsApple", raveloAdsApple);
        f("raveloAdsAndroidRewardedID", raveloAdsAndroidRewardedID);
        f("raveloAdsAndroidInterstitialID", raveloAdsAndroidInterstitialID);
        f("raveloAdsAndroidBannerID", raveloAdsAndroidBannerID);
        f("raveloAdsIosRewardedID", raveloAdsIosRewardedID);
        f("raveloAdsIosInterstitialID", raveloAdsIosInterstitialID);
        f("raveloAdsIosBannerID", raveloAdsIosBannerID);
        f("coinsAdReward", coinsAdReward);
        f("showAdAfterLevel", showAdAfterLevel);
        f("delayBetweenAds", delayBetweenAds);
        f("sharing", sharing);
        f("useRewardSettingsFromConsole", useRewardSettingsFromConsole);
        f("adMobAndroidRewardedID", adMobAndroidRewardedID);
        f("adMobAndroidInterstitialID", adMobAndroidInterstitialID);
        f("adMobAndroidBannerID", adMobAndroidBannerID);
        f("adMobIosRewardedID", adMobIosRewardedID);
        f("adMobIosInterstitialID", adMobIosInterstitialID);
        f("adMobIosBannerID", adMobIosBannerID);
    }
};

// Editing tools keep the settings they work on here; nothing reads it at run time.
class EditorController {
public:
    // Returns the shared object itself, so edits through the reference take effect at once,
    // without a call to SetEditorGamesettings.
    static GameSettings& EditorGamesettings();
    // Replaces the whole content but not the object: references obtained earlier stay valid and
    // show the new values. The argument is taken by value and moved in, so a caller finished with
    // its copy can pass it with std::move.
    static void SetEditorGamesettings(GameSettings settings);
};

}  // namespace quiz
