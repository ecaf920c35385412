#pragma once
// The one component that talks to the ad networks (object "AdsMister" of the menu
// scene, kept across scene loads; later copies remove themselves).
//
// At start it asks the region lookup address (the setting "regionLookupUrl" of
// the asset details/settings/Ads, or --ads-region-url) where the device is: a
// reply containing "Rus" or "Ukr" picks the placement network ("ru"), anything
// else the unit network ("en"). With no address set the unit network is chosen
// without a request. Nothing is sent, the lookup included, before the player has
// answered the consent question, and every request carries that answer. Only one
// network is initialised per run.
//
// It shows the banner in the game scene and hides it elsewhere, shows an
// interstitial after every 15th completed question (between popups: once the
// next scene is up and the screen asks for it with nothing over it), keeps the video buttons
// usable exactly while a rewarded video is ready and pays for a video watched to
// the end (50 coins, or what the caller asked for), once per video.
// "removeAds" (int, not 0 = ads bought off) stops banners and interstitials;
// videos stay.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/services/placement_ads.h"
#include "engine/services/unit_ads.h"
#include "engine/ui/button.h"

namespace quiz {

class AdsMister : public engine::Component {
public:
    static constexpr int kInterstitialEvery = 15;
    static constexpr std::int32_t kVideoCoins = 50;

    static inline engine::Ref<AdsMister> instance;
    static inline std::string CountryName;
    static inline int counter = 0;
    // A rewarded video left the screen: true when it was watched to the end.
    static inline engine::Event<bool> OnRewardedVideoEnded;
    // A video's reward is being paid: listeners stage what goes with it (the
    // waiting period), which is then committed together with the coins.
    static inline engine::Event<> OnRewardPaid;

    std::string coun;  // "en", "ru"; empty until the region lookup answers
    // A rewarded video is ready to show now (cleared when it is shown or fails).
    bool r_loaded = false;
    engine::Ref<engine::Button> ads_rew_1;
    engine::Ref<engine::Button> ads_rew_2;
    std::string _adUnitId_banner_admob = "ca-app-pub-4829163057201846/2071843590";
    std::unique_ptr<engine::UnitAds::BannerView> _bannerView_admob;
    std::string _adUnitId_int_admob = "ca-app-pub-4829163057201846/8305127794";
    std::shared_ptr<engine::UnitAds::InterstitialAd> _interstitialAd_admob;
    std::string _adUnitId_reward_admob = "ca-app-pub-4829163057201846/5196384021";
    std::shared_ptr<engine::UnitAds::RewardedAd> _rewardedAd_admob;
    std::string _androidGameIdRaveloAds;
    std::string _iOSGameIdRaveloAd;
    bool _testMode = true;
    std::string _gameId;
    std::string _androidAdUnitId_banner = "Banner_Android";
    std::string _iOSAdUnitId_banner = "Banner_iOS";
    std::string _adUnitId_banner;
    engine::BannerPosition _bannerPosition = engine::BannerPosition::BOTTOM_CENTER;
    std::string _androidAdUnitId_int = "Interstitial_Android";
    std::string _iOsAdUnitId_int = "Interstitial_iOS";
    std::string _adUnitId_int;
    std::string _androidAdUnitId_reward = "Rewarded_Android";
    std::string _iOSAdUnitId_reward = "Rewarded_iOS";
    std::string _adUnitId_reward;
    // Where the region lookup goes; empty: no lookup, the unit network.
    std::string regionLookupUrl;

    void Start() override;
    // Drops the banner and the interstitial as soon as ads are bought off.
    void Update() override;
    void OnDestroy() override;

    void Ads_Check();
    // Shows the interstitial the count made due, once a scene load has taken the
    // answered question (and its win popup) away and no generic popup is open.
    // The caller knows its own windows and calls this only while none is up.
    // True when an ad was asked for.
    bool ShowDueInterstitial();
    bool InterstitialDue() const { return interstitialDue_; }
    void Check_R();
    void Hide_Banner();
    // Shows a rewarded video; one watched to the end pays kVideoCoins.
    void ShowRewardVideo();
    // The same, paying with `pay` instead (run once, when the video was watched);
    // `reward` says what it pays, for the log ("20 coins", "the run goes on").
    void ShowRewardVideo(std::function<void()> pay, std::string reward = "");
    void Check_Scene();

    void ShowBanner_Admob();
    void HideBanner_Admob();
    void CreateBannerView();
    void LoadBanner_Admob();
    void DestroyAd_banner_admob();
    void LoadInterstitialAd_Admob();
    void ShowInterstitialAd_Admob();
    void LoadRewardedAd_Admob();
    void ShowRewardedAd_Admob();
    void Show_Interstitial_RaveloAds();

    // The placement network's listener.
    void OnInitializationComplete();
    void OnInitializationFailed(engine::PlacementInitError error, const std::string& message);
    void OnAdLoaded(const std::string& placement);
    void OnFailedToLoad(const std::string& placement, engine::PlacementLoadError error, const std::string& message);
    void OnShowFailure(const std::string& placement, engine::PlacementShowError error, const std::string& message);
    void OnShowStart(const std::string& placement);
    void OnShowClick(const std::string& placement);
    void OnShowComplete(const std::string& placement, engine::ShowCompletionState state);

    // Whether a rewarded video can be shown now (false without an AdsMister).
    static bool RewardedReady();
    // Whether the game offers videos at all (an AdsMister runs).
    static bool VideosOffered();
    // The player answered the consent question (or the game does not ask it).
    static bool ConsentAnswered();
    // The consent answer as it travels with the region lookup, in the header
    // kConsentHeader: "personalised" or "non-personalised".
    static constexpr const char* kConsentHeader = "X-Ad-Consent";
    static const char* ConsentHeaderValue();
    static bool AdsRemoved();

    // Reads details/settings/Ads and the command line into the simulation and
    // the lookup address.
    void ReadSettings();

    static void Describe(engine::Fields& f);

private:
    engine::Routine RegionLookup();
    engine::Routine EndVideoNextFrame();
    void InitAdmob();
    void InitRaveloAds();
    void LoadBanner_RaveloAds();
    void ShowBanner_RaveloAds();
    void HideBanner_RaveloAds();
    void LoadInterstitial_RaveloAds();
    void LoadRewarded_RaveloAds();
    void ShowRewarded_RaveloAds();
    engine::PlacementLoadListener LoadListener();
    engine::PlacementShowListener ShowListener();
    void OnSceneLoaded(int index, const std::string& name);
    void PayReward();
    void VideoEnded();
    bool InGameScene() const;

    engine::Event<int, const std::string&>::Connection sceneLoaded_;
    bool duplicate_ = false;
    bool adsDropped_ = false;
    bool videoShowing_ = false;
    bool rewardPaid_ = false;
    bool interstitialDue_ = false;
    bool interstitialArmed_ = false;  // due, and the scene has changed since
    std::function<void()> pay_;
    std::string reward_;
};

}  // namespace quiz
