/*
 * Runs the game's banner, interstitial and rewarded video adverts over two networks, of which coun
 * picks one: "en" the unit network, "ru" the placement network. Start keeps one instance across
 * scenes, reads the settings and starts a routine that waits for the consent answer, chooses the
 * network and initialises it; its callbacks then load the adverts. Scene loads show or hide the
 * banner and arm an interstitial that Ads_Check made due. A rewarded video runs from
 * ShowRewardVideo through PayReward to VideoEnded, with r_loaded, videoShowing_ and rewardPaid_
 * shared by both networks.
 */
#include "monetization/ads_mister.h"

#include <nlohmann/json.hpp>

#include "core/game_controller.h"
#include "engine/assets/resources.h"
#include "engine/assets/text_asset.h"
#include "engine/core/application.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/net/web_request.h"
#include "engine/services/ad_overlay.h"
#include "engine/services/ad_simulation.h"
#include "engine/storage/player_prefs.h"
#include "monetization/rewarded_ad_button.h"
#include "popups/gdpr_ads_popup.h"
#include "popups/generic_popup_controller.h"

namespace quiz {

namespace {

constexpr const char* kGameSceneName = "_GameScene";
constexpr const char* kSettingsAsset = "details/settings/Ads";

// Depth first, testing the object itself before its children, so a parent wins over a descendant
// of the same name. A null or dead object ends its branch with null.
engine::GameObject* FindByName(engine::GameObject* o, const std::string& name) {
    if (!o || !o->IsAlive()) return nullptr;
    if (o->name() == name) return o;
    for (engine::GameObject* child : o->children())
        if (engine::GameObject* hit = FindByName(child, name)) return hit;
    return nullptr;
}

// The object named `name` anywhere in the scene, inactive ones too.
engine::GameObject* FindAnywhere(const std::string& name) {
    for (engine::GameObject* root : engine::SceneManager::Roots())
        if (engine::GameObject* hit = FindByName(root, name)) return hit;
    // Objects kept across scene loads are searched last, so one in the current scene wins over a
    // kept one of the same name.
    for (engine::GameObject* root : engine::SceneManager::KeptRoots())
        if (engine::GameObject* hit = FindByName(root, name)) return hit;
    return nullptr;
}

// The game's own features, shown as house adverts while there is no ad server.
std::vector<engine::HouseAd> HouseAds() {
    return {{"ads_house_letters_title", "ads_house_letters_body"},
            {"ads_house_learn_title", "ads_house_learn_body"},
            {"ads_house_pairs_title", "ads_house_pairs_body"},
            {"ads_house_capitals_title", "ads_house_capitals_body"}};
}

// The consent answer is read for each request, so an advert loaded after the player changes the
// answer follows the new one.
engine::AdRequest Request() {
    engine::AdRequest request;
    request.nonPersonalized = GdprAdsPopup::NonPersonalised();
    return request;
}

}  // namespace

void AdsMister::Describe(engine::Fields& f) {
    f.Field("ads_rew_1", &AdsMister::ads_rew_1);
    f.Field("ads_rew_2", &AdsMister::ads_rew_2);
    f.Field("_adUnitId_banner_admob", &AdsMister::_adUnitId_banner_admob);
    f.Field("_adUnitId_int_admob", &AdsMister::_adUnitId_int_admob);
    f.Field("_adUnitId_reward_admob", &AdsMister::_adUnitId_reward_admob);
    f.Field("_androidGameIdRaveloAds", &AdsMister::_androidGameIdRaveloAds);
    f.Field("_iOSGameIdRaveloAd", &AdsMister::_iOSGameIdRaveloAd);
    f.Field("_testMode", &AdsMister::_testMode);
}
ENGINE_COMPONENT(AdsMister);

// Read from the preferences on each call, so a purchase made during the run counts from the next
// check. A missing key reads as 0, adverts not removed.
bool AdsMister::AdsRemoved() { return engine::PlayerPrefs::GetInt("removeAds", 0) != 0; }

// False until the game settings are ready, because only they tell whether the question applies.
// After that it is true at once where no consent is required, and otherwise as soon as an answer
// exists.
bool AdsMister::ConsentAnswered() {
    GameController* gc = GameController::Instance();
    if (!gc || !gc->IsSettingsReady()) return false;
    return !gc->GDPRconsent() || GdprAdsPopup::HasAnswer();
}

// False while a video is showing even if r_loaded is set, so a second one is not offered on top of
// it.
bool AdsMister::RewardedReady() {
    AdsMister* self = instance.get();
    return self && self->r_loaded && !self->videoShowing_;
}

// Needs only a live instance; whether a video is loaded at the moment is what RewardedReady tells.
bool AdsMister::VideosOffered() { return instance.get() != nullptr; }

bool AdsMister::InGameScene() const { return engine::SceneManager::ActiveSceneName() == kGameSceneName; }

// Fills the region address and the ad simulation. The address has three sources: an option of the
// run beats the component's field, which beats the settings asset. A missing or unreadable asset
// leaves the defaults, and the simulation is configured in either case.
void AdsMister::ReadSettings() {
    engine::AdSimulationSettings simulation;
    if (auto asset = engine::Resources::Load<engine::TextAsset>(kSettingsAsset)) {
        // With exceptions turned off, malformed text gives a discarded value, which fails
        // is_object() and ends in the warning below.
        const auto j = nlohmann::json::parse(asset->text(), nullptr, false);
        if (j.is_object()) {
            // An address set on the component wins over the asset's.
            if (regionLookupUrl.empty() && j.contains("regionLookupUrl") && j["regionLookupUrl"].is_string())
                regionLookupUrl = j["regionLookupUrl"].get<std::string>();
            if (j.contains("simulation")) {
                // The defaults are passed in as the base; when parsing fails they stay in force
                // and the error is only logged.
                auto parsed = engine::AdSimulation::Parse(j["simulation"].dump(), simulation);
                if (parsed)
                    simulation = *parsed;
                else
                    engine::Log::Warning(parsed.error());
            }
        } else {
            engine::Log::Warning(std::string(kSettingsAsset) + " is not a JSON object: default ad settings");
        }
    }
    const auto& options = engine::Application::options();
    // Comes after the asset was read, so it replaces whatever address was found before.
    if (options.Has("ads-region-url")) regionLookupUrl = options.Get("ads-region-url");
    engine::AdSimulation::Configure(engine::AdSimulation::WithOptions(simulation, options));
    engine::AdSimulation::SetHouseAds(HouseAds());
}

// The first instance claims the static reference and survives scene changes. A later copy, as when
// its scene is loaded again, marks itself duplicate and is destroyed, so that one object holds the
// adverts and the counter.
void AdsMister::Start() {
    if (!instance) {
        instance = engine::Ref<AdsMister>(this);
        r_loaded = false;
        engine::SceneManager::DontDestroyOnLoad(gameObject());
    } else if (instance.get() != this) {
        // Destroy does not end this function, so the flag is what keeps the copy from going on to
        // the set-up below, and Update from acting on it.
        duplicate_ = true;
        engine::GameObject::Destroy(gameObject());
    }
    // Runs for a copy as well: the buttons it refers to start disabled, and Check_R enables them
    // once a video is ready.
    if (ads_rew_1) ads_rew_1->SetInteractable(false);
    if (ads_rew_2) ads_rew_2->SetInteractable(false);
    if (duplicate_) return;  // a copy's lookup would end with its object at once
    ReadSettings();
    StartRoutine(RegionLookup());
    // The handler holds a Ref and tests it, so a scene event that comes after this component is
    // gone does nothing.
    engine::Ref<AdsMister> self(this);
    sceneLoaded_ = engine::SceneManager::sceneLoaded.Connect([self](int index, const std::string& name) {
        if (self) self->OnSceneLoaded(index, name);
    });
}

// Watches for the purchase that removes adverts and acts on it once: adsDropped_ stops later
// frames from repeating the work. Both networks' banners are handled without asking which is in
// use. The rewarded video stays, since the player chooses to watch it.
void AdsMister::Update() {
    if (adsDropped_ || duplicate_ || !AdsRemoved()) return;
    // Bought during the run: the banner on screen goes now, not at the next start.
    adsDropped_ = true;
    engine::Log::Info("remove ads: banner and interstitial dropped");
    DestroyAd_banner_admob();
    engine::PlacementAds::Banner::Hide(true);
    if (_interstitialAd_admob) {
        _interstitialAd_admob->Destroy();
        _interstitialAd_admob.reset();
    }
}

void AdsMister::OnDestroy() {
    sceneLoaded_.Disconnect();
    // A destroyed copy finds another object in instance and must leave that one's banner and
    // reference alone.
    if (instance.get() == this || !instance) {
        DestroyAd_banner_admob();
        instance = nullptr;
    }
}

// Chooses the network once per run, in a fixed order: short delay, consent answer, region request,
// initialisation. Adverts are loaded only after the last step.
engine::Routine AdsMister::RegionLookup() {
    engine::Log::Debug("start check country");
    co_await engine::WaitForSecondsRealtime(0.2f);
    // Nothing leaves the device before the player has answered the consent
    // question, the region lookup included.
    engine::WaitUntil answered([] { return AdsMister::ConsentAnswered(); });
    // Polls ConsentAnswered, so the routine stays here for as long as the question is open, and no
    // network is initialised meanwhile.
    co_await answered;
    if (regionLookupUrl.empty()) {
        // No lookup address configured: the unit network, without a request.
        engine::Log::Debug("No region lookup address set: the first network, without a request");
        coun = "en";
    } else {
        engine::WebRequestOptions options;
        // The request carries the consent answer in a header, which is why it is built only after
        // the wait.
        options.headers.emplace_back(kConsentHeader, ConsentHeaderValue());
        auto request = engine::WebRequest::Get(regionLookupUrl, options);
        engine::WebResponse response = co_await request;
        if (response.status == 0) {  // no answer at all; an error page is still an answer
            engine::Log::Error("Error While Sending: " + response.error);
            // Without any response neither network is initialised, so no adverts are loaded by
            // this run of the routine.
            co_return;
        }
        const std::string text = response.text();
        engine::Log::Debug("Received: " + text);
        CountryName = text;
        // A case-sensitive search of the whole body: "Russia" or "Ukraine" gives "ru", while
        // "Belarus" has only a small "rus" and gives "en". An error page is searched the same way
        // and gives "en" unless one of the two pieces occurs in it.
        coun = text.find("Rus") != std::string::npos || text.find("Ukr") != std::string::npos ? "ru" : "en";
    }
    if (coun == "ru") {
        engine::Log::Debug("==start ravelo init");
        InitRaveloAds();
    } else {
        engine::Log::Debug("==start admob init");
        InitAdmob();
    }
    engine::Log::Debug("coun is = " + coun);
}

const char* AdsMister::ConsentHeaderValue() {
    return GdprAdsPopup::NonPersonalised() ? "non-personalised" : "personalised";
}

// Arming comes before the early returns, so a load of any scene arms a due interstitial. After
// that the banner is hidden on scene 0 and outside the game scene, and shown inside it.
void AdsMister::OnSceneLoaded(int index, const std::string& name) {
    // The answered question and its popups are gone with the old scene.
    if (interstitialDue_) interstitialArmed_ = true;
    if (index == 0) {
        Hide_Banner();
        return;
    }
    // The banner belongs to the quiz's question screen; the pairs boards fill theirs.
    if (name != kGameSceneName) {
        Hide_Banner();
        return;
    }
    engine::Log::Debug("Show banner");
    if (coun == "en")
        ShowBanner_Admob();
    else
        ShowBanner_RaveloAds();
    // The new scene brings new button objects, so the references kept from the old scene have to
    // be found again.
    Check_R();
}

// Decides by the active scene's index, where OnSceneLoaded also goes by name. Scenes other than 0
// and 1 leave the banner as it is.
void AdsMister::Check_Scene() {
    const int index = engine::SceneManager::ActiveSceneIndex();
    if (index == 0) Hide_Banner();
    if (index == 1) {
        if (coun == "en")
            ShowBanner_Admob();
        else
            ShowBanner_RaveloAds();
    }
}

void AdsMister::Hide_Banner() {
    engine::Log::Debug("hide1 " + coun);
    if (coun == "en")
        HideBanner_Admob();
    else
        HideBanner_RaveloAds();
}

// ---- the unit network ----

void AdsMister::InitAdmob() {
    engine::Log::Debug("==admob1");
    // Initialisation answers later through this callback, by which time the component may be gone;
    // the Ref is tested first. The same pattern guards the other network callbacks here.
    engine::Ref<AdsMister> self(this);
    engine::UnitAds::Initialize([self] {
        if (!self) return;
        engine::Log::Debug("==admob2");
        if (!AdsRemoved()) {
            engine::Log::Debug("==admob3");
            self->LoadBanner_Admob();
            self->LoadInterstitialAd_Admob();
        }
        // Outside the check above: players who removed adverts can still watch a video for a
        // reward.
        self->LoadRewardedAd_Admob();
    });
}

void AdsMister::LoadBanner_Admob() {
    engine::Log::Debug("==admob banner");
    if (!_bannerView_admob) CreateBannerView();
    _bannerView_admob->LoadAd(Request());
    // Initialisation may finish after the game scene has loaded. OnSceneLoaded then found no
    // banner view to show, so it is shown from here.
    if (InGameScene()) ShowBanner_Admob();
}

void AdsMister::CreateBannerView() {
    engine::Log::Debug("Creating banner view");
    // Destroys an existing view before replacing it, so two banners are never held at once.
    if (_bannerView_admob) DestroyAd_banner_admob();
    _bannerView_admob = std::make_unique<engine::UnitAds::BannerView>(_adUnitId_banner_admob, engine::AdPosition::Bottom);
}

void AdsMister::DestroyAd_banner_admob() {
    if (!_bannerView_admob) return;
    engine::Log::Debug("Destroying banner view.");
    _bannerView_admob->Destroy();
    _bannerView_admob.reset();
}

void AdsMister::ShowBanner_Admob() {
    if (AdsRemoved()) return;
    if (_bannerView_admob) _bannerView_admob->Show();
}

void AdsMister::HideBanner_Admob() {
    if (_bannerView_admob) _bannerView_admob->Hide();
    engine::Log::Debug("hide ?");
}

// Destroys the held advert before asking for the next, so while loading, or after a failed load,
// none is held and ShowInterstitialAd_Admob only logs that it is not ready.
void AdsMister::LoadInterstitialAd_Admob() {
    if (_interstitialAd_admob) {
        _interstitialAd_admob->Destroy();
        _interstitialAd_admob.reset();
    }
    engine::Log::Debug("Loading the interstitial ad.");
    engine::Ref<AdsMister> self(this);
    engine::UnitAds::InterstitialAd::Load(
        _adUnitId_int_admob, Request(),
        [self](std::shared_ptr<engine::UnitAds::InterstitialAd> ad, const engine::AdError* error) {
            if (!self) return;
            if (error || !ad) {
                engine::Log::Error("interstitial ad failed to load an ad with error : " + (error ? error->message : "no ad"));
                return;
            }
            engine::Log::Debug("Interstitial ad loaded with response : " + ad->GetResponseInfo());
            self->_interstitialAd_admob = ad;
            // Closing loads the next advert, since each is shown once. The purchase is checked
            // again because it may have happened since this one was loaded. The handler captures
            // self and not ad: an advert holding a shared pointer to itself would never be freed.
            ad->OnAdFullScreenContentClosed = [self] {
                engine::Log::Info("Interstitial Ad full screen content closed.");
                if (self && !AdsRemoved()) self->LoadInterstitialAd_Admob();
            };
            ad->OnAdFullScreenContentFailed = [self](const engine::AdError& e) {
                engine::Log::Error("Interstitial ad failed to open full screen content with error : " + e.message);
                if (self && !AdsRemoved()) self->LoadInterstitialAd_Admob();
            };
        });
}

void AdsMister::ShowInterstitialAd_Admob() {
    if (_interstitialAd_admob && _interstitialAd_admob->CanShowAd()) {
        engine::Log::Info("Showing interstitial ad.");
        _interstitialAd_admob->Show();
    } else {
        engine::Log::Error("Interstitial ad is not ready yet.");
    }
}

void AdsMister::LoadRewardedAd_Admob() {
    if (_rewardedAd_admob) {
        _rewardedAd_admob->Destroy();
        _rewardedAd_admob.reset();
    }
    // Cleared before the request, so RewardedReady is false until the new video has arrived.
    r_loaded = false;
    engine::Log::Debug("Loading the rewarded ad.");
    engine::Ref<AdsMister> self(this);
    engine::UnitAds::RewardedAd::Load(
        _adUnitId_reward_admob, Request(),
        [self](std::shared_ptr<engine::UnitAds::RewardedAd> ad, const engine::AdError* error) {
            if (!self) return;
            if (error || !ad) {
                engine::Log::Error("Rewarded ad failed to load an ad with error : " + (error ? error->message : "no ad"));
                return;
            }
            engine::Log::Debug("Rewarded ad loaded with response : " + ad->GetResponseInfo());
            self->_rewardedAd_admob = ad;
            self->r_loaded = true;
            // A video that arrives while the player is in the game scene enables the buttons at
            // once; otherwise the next load of that scene does it.
            if (self->InGameScene()) self->Check_R();
            ad->OnAdFullScreenContentClosed = [self] {
                engine::Log::Info("Rewarded Ad full screen content closed.");
                if (!self) return;
                // The show is ended before the next load starts. VideoEnded refreshes the buttons
                // while r_loaded is still false, so they stay disabled until the new video arrives
                // and calls Check_R.
                self->VideoEnded();
                self->LoadRewardedAd_Admob();
            };
            ad->OnAdFullScreenContentFailed = [self](const engine::AdError& e) {
                engine::Log::Error("Rewarded ad failed to open full screen content with error : " + e.message);
                if (!self) return;
                self->VideoEnded();
                self->LoadRewardedAd_Admob();
            };
        });
}

void AdsMister::ShowRewardedAd_Admob() {
    if (!_rewardedAd_admob || !_rewardedAd_admob->CanShowAd()) {
        // Nothing can be shown, but the caller still gets its end event, with watched false.
        StartRoutine(EndVideoNextFrame());
        return;
    }
    // The video is used up by showing it, so it stops counting as ready before the show begins.
    r_loaded = false;
    engine::Ref<AdsMister> self(this);
    // The reward callback only pays. Ending the show and loading the next video belong to the
    // closed and failed handlers set at load time.
    _rewardedAd_admob->Show([self](const engine::AdReward& reward) {
        engine::Log::Debug("Rewarded ad rewarded the user. Type: " + reward.type +
                           ", amount: " + std::to_string(static_cast<long long>(reward.amount)) + ".");
        if (self) self->PayReward();
    });
}

// ---- the placement network ----

void AdsMister::InitRaveloAds() {
    _gameId = _androidGameIdRaveloAds;
    // Set before the early return, so the consent choice is passed on even when the network is
    // already initialised.
    engine::PlacementAds::SetConsent(!GdprAdsPopup::NonPersonalised());
    if (engine::PlacementAds::IsInitialized() || !engine::PlacementAds::IsSupported()) return;
    engine::Ref<AdsMister> self(this);
    engine::PlacementInitListener listener;
    listener.onComplete = [self] {
        if (self) self->OnInitializationComplete();
    };
    listener.onFailed = [self](engine::PlacementInitError error, const std::string& message) {
        if (self) self->OnInitializationFailed(error, message);
    };
    engine::PlacementAds::Initialize(_gameId, _testMode, std::move(listener));
}

void AdsMister::OnInitializationComplete() {
    engine::Log::Info("Ravelo Ads initialization complete.");
    // Removed adverts skip the banner and the interstitial, as on the unit network; the rewarded
    // video is loaded either way.
    if (!AdsRemoved()) {
        LoadBanner_RaveloAds();
        LoadInterstitial_RaveloAds();
    }
    LoadRewarded_RaveloAds();
}

void AdsMister::OnInitializationFailed(engine::PlacementInitError, const std::string& message) {
    engine::Log::Warning("Ravelo Ads initialization failed: " + message);
}

// One listener shape serves both the interstitial and the rewarded load; the handlers tell them
// apart by the placement id.
engine::PlacementLoadListener AdsMister::LoadListener() {
    engine::Ref<AdsMister> self(this);
    engine::PlacementLoadListener l;
    l.onAdLoaded = [self](const std::string& p) {
        if (self) self->OnAdLoaded(p);
    };
    l.onFailedToLoad = [self](const std::string& p, engine::PlacementLoadError e, const std::string& m) {
        if (self) self->OnFailedToLoad(p, e, m);
    };
    return l;
}

// Used for both kinds of show. OnShowComplete and OnShowFailure compare the placement id to decide
// whether a video or an interstitial ended.
engine::PlacementShowListener AdsMister::ShowListener() {
    engine::Ref<AdsMister> self(this);
    engine::PlacementShowListener l;
    l.onShowFailure = [self](const std::string& p, engine::PlacementShowError e, const std::string& m) {
        if (self) self->OnShowFailure(p, e, m);
    };
    l.onShowStart = [self](const std::string& p) {
        if (self) self->OnShowStart(p);
    };
    l.onShowClick = [self](const std::string& p) {
        if (self) self->OnShowClick(p);
    };
    l.onShowComplete = [self](const std::string& p, engine::ShowCompletionState s) {
        if (self) self->OnShowComplete(p, s);
    };
    return l;
}

void AdsMister::LoadBanner_RaveloAds() {
    _adUnitId_banner = _androidAdUnitId_banner;
    engine::PlacementAds::Banner::SetPosition(_bannerPosition);
    engine::PlacementAds::SetConsent(!GdprAdsPopup::NonPersonalised());
    engine::Ref<AdsMister> self(this);
    engine::BannerLoadOptions options;
    options.loadCallback = [self] {
        engine::Log::Debug("Banner loaded");
        // The banner may finish loading in another scene, where it must stay hidden; OnSceneLoaded
        // shows it when the game scene opens.
        if (self && self->InGameScene()) self->ShowBanner_RaveloAds();
    };
    options.errorCallback = [](const std::string&) {};
    engine::PlacementAds::Banner::Load(_adUnitId_banner, std::move(options));
}

void AdsMister::ShowBanner_RaveloAds() {
    engine::PlacementAds::Banner::Show(_adUnitId_banner, engine::BannerOptions{});
}

void AdsMister::HideBanner_RaveloAds() { engine::PlacementAds::Banner::Hide(false); }

void AdsMister::LoadInterstitial_RaveloAds() {
    // The iOS id is used only when the platform reports "IPhonePlayer"; any other platform, the
    // desktop included, gets the Android id.
    _adUnitId_int = std::string(engine::Application::platform()) == "IPhonePlayer" ? _iOsAdUnitId_int : _androidAdUnitId_int;
    engine::PlacementAds::SetConsent(!GdprAdsPopup::NonPersonalised());
    engine::PlacementAds::Load(_adUnitId_int, LoadListener());
}

void AdsMister::LoadRewarded_RaveloAds() {
    _adUnitId_reward = _androidAdUnitId_reward;
    r_loaded = false;
    engine::PlacementAds::SetConsent(!GdprAdsPopup::NonPersonalised());
    engine::PlacementAds::Load(_adUnitId_reward, LoadListener());
}

void AdsMister::OnAdLoaded(const std::string& placement) {
    engine::Log::Debug("Ad Loaded: " + placement);
    // The id is empty until the first rewarded load sets it, and the second test keeps an empty
    // placement from matching it. Interstitials need no flag here.
    if (placement == _adUnitId_reward && !_adUnitId_reward.empty()) {
        r_loaded = true;
        if (InGameScene()) Check_R();
    }
}

void AdsMister::OnFailedToLoad(const std::string& placement, engine::PlacementLoadError error, const std::string& message) {
    engine::Log::Warning("Error loading Ad Unit: " + placement + " - " + engine::ToString(error) + " - " + message);
}

void AdsMister::Show_Interstitial_RaveloAds() {
    engine::Log::Debug("Showing Ad: " + _adUnitId_int);
    engine::PlacementAds::Show(_adUnitId_int, ShowListener());
}

void AdsMister::ShowRewarded_RaveloAds() {
    r_loaded = false;
    engine::PlacementAds::Show(_adUnitId_reward, ShowListener());
}

void AdsMister::OnShowFailure(const std::string& placement, engine::PlacementShowError error, const std::string& message) {
    engine::Log::Warning("Error showing Ad Unit " + placement + ": " + engine::ToString(error) + " - " + message);
    // Only a video that is still running is ended and reloaded, so a failure reported twice does
    // not start a second load. A failed interstitial is simply loaded again.
    if (placement == _adUnitId_reward && videoShowing_) {
        VideoEnded();
        LoadRewarded_RaveloAds();
    } else if (placement == _adUnitId_int && !placement.empty() && !AdsRemoved()) {
        LoadInterstitial_RaveloAds();
    }
}

void AdsMister::OnShowStart(const std::string&) {}
void AdsMister::OnShowClick(const std::string&) {}

// Payment comes before VideoEnded, which drops the pay function and reports rewardPaid_. A
// completed video thus raises the end event with true; one that ended in another state is not paid
// and raises it with false.
void AdsMister::OnShowComplete(const std::string& placement, engine::ShowCompletionState state) {
    if (placement == _adUnitId_reward && !placement.empty()) {
        if (state == engine::ShowCompletionState::COMPLETED) {
            engine::Log::Debug("Ravelo Ads Rewarded Ad Completed");
            PayReward();
        }
        // A repeated report for a finished video finds the flag cleared, so it neither ends
        // anything nor loads again.
        if (videoShowing_) {
            VideoEnded();
            // One load serves one show: the next video needs a load of its own.
            LoadRewarded_RaveloAds();
        }
        return;
    }
    if (placement == _adUnitId_int && !placement.empty() && !AdsRemoved()) LoadInterstitial_RaveloAds();
}

// ---- what the game calls ----

void AdsMister::Ads_Check() {
    engine::Log::Debug("-------------START ADS CHECK-----------");
    ++counter;
    engine::Log::Debug("counter is " + std::to_string(counter));
    // Every kInterstitialEvery-th call makes an advert due. If that were 3, calls 1 and 2 would
    // only count, and call 3 would set the counter back to 0 and mark it due. The counter restarts
    // even when adverts are removed.
    if (counter == kInterstitialEvery) {
        engine::Log::Debug("try to show Interstitial");
        counter = 0;
        if (AdsRemoved()) {
            engine::Log::Debug("--------");
            engine::Log::Debug("no show because remove ads");
            engine::Log::Debug("--------");
        } else {
            // The question that made it due is still on screen with its win popup
            // to come: the ad waits for the next question (ShowDueInterstitial).
            interstitialDue_ = true;
            // Clearing this makes the advert wait for a scene load after this moment, even if an
            // earlier due one was already armed.
            interstitialArmed_ = false;
            engine::Log::Debug("in is show and count is = " + std::to_string(counter));
        }
    }
    engine::Log::Debug("-------------END ADS CHECK-----------");
}

// Shows the armed interstitial if nothing else is in the way. The early exits leave both flags
// set, so a later call can try again. True means a show was asked for, not that an advert
// appeared: the flags are spent even when the network has none ready.
bool AdsMister::ShowDueInterstitial() {
    if (!interstitialArmed_ || AdsRemoved()) return false;
    if (engine::AdOverlay::Showing() != engine::AdOverlayKind::None) return false;
    // A window the new scene opened at its start (the rate question) goes first.
    if (auto* popups = GenericPopupController::Current(); popups && popups->IsShowing()) return false;
    interstitialDue_ = interstitialArmed_ = false;
    if (coun == "en")
        ShowInterstitialAd_Admob();
    else
        Show_Interstitial_RaveloAds();
    return true;
}

// Finds the two video buttons by name, inactive ones included, renews the references and sets
// whether they can be pressed. Call it whenever r_loaded, videoShowing_ or the scene changes, or
// the buttons show an outdated state.
void AdsMister::Check_R() {
    engine::Log::Debug("checkR");
    const bool usable = r_loaded && !videoShowing_ && InGameScene();
    auto refresh = [usable](const char* name, engine::Ref<engine::Button>& field) {
        engine::GameObject* o = FindAnywhere(name);
        if (!o) return;
        // A found object without a Button component leaves the field empty, which the test below
        // allows for.
        field = engine::Ref<engine::Button>(o->GetComponent<engine::Button>());
        engine::Log::Debug("Кнопка найдена и ссылка обновлена.");
        if (o->GetComponent<RewardedAdButton>()) return;  // keeps its own state, countdown included
        // Usable exactly while a video is ready: a tap on a button without one did nothing.
        if (field) field->SetInteractable(usable);
    };
    refresh("watch_after_level", ads_rew_1);
    refresh("item_2_video_store", ads_rew_2);
}

// A null pay function selects the standard reward: PayReward then gives kVideoCoins coins itself.
void AdsMister::ShowRewardVideo() { ShowRewardVideo(nullptr, std::to_string(kVideoCoins) + " coins"); }

void AdsMister::ShowRewardVideo(std::function<void()> pay, std::string reward) {
    engine::Log::Debug("==ads rewarded press ");
    // The second request is dropped whole: its pay function is not stored and no end event is
    // raised for it.
    if (videoShowing_) return;  // one video at a time
    videoShowing_ = true;
    // Reset for each video; together with videoShowing_ it lets PayReward accept exactly one
    // report.
    rewardPaid_ = false;
    pay_ = std::move(pay);
    reward_ = std::move(reward);
    if (coun == "en")
        ShowRewardedAd_Admob();
    else if (!coun.empty())
        ShowRewarded_RaveloAds();
    else
        StartRoutine(EndVideoNextFrame());  // no network chosen: nothing to show
}

void AdsMister::PayReward() {
    // One video pays once, however often the network reports it.
    if (!videoShowing_ || rewardPaid_) {
        engine::Log::Warning("Reward reported again for the same video: not paid twice");
        return;
    }
    // Set before the pay function runs, so a further report arriving during it is already refused.
    rewardPaid_ = true;
    // What the player got, not what the network reported (its amount is not used).
    engine::Log::Info("Rewarded video watched to the end: paid " + (reward_.empty() ? std::string("its reward") : reward_));
    // Moved out first, so the member is empty while the function runs. The explicit null is needed
    // because a moved-from std::function has an unspecified value.
    auto pay = std::move(pay_);
    pay_ = nullptr;
    GameController* gc = GameController::Instance();
    if (pay) {
        pay();
    } else if (gc) {
        gc->EarnCoins(kVideoCoins, true);
    }
    OnRewardPaid.Raise();
    // Kept the moment it is paid, as a purchase is: a kill after this line
    // loses neither the coins nor the waiting period.
    if (gc) gc->CommitCoins();
    engine::Log::Info("Rewarded video paid; the reward is kept");
}

// Closes the show for both networks and does nothing if none is running. The state is cleared
// before the event is raised, so a listener sees no running video and may start another. An unused
// pay function is dropped here and cannot be paid later.
void AdsMister::VideoEnded() {
    if (!videoShowing_) return;
    videoShowing_ = false;
    pay_ = nullptr;
    // Copied before the event, because a listener that starts a new video resets rewardPaid_.
    const bool watched = rewardPaid_;
    OnRewardedVideoEnded.Raise(watched);
    if (InGameScene()) Check_R();
}

// The delay lets ShowRewardVideo return before listeners hear that the video ended; raised at
// once, the event would reach them inside the call that asked for the video.
engine::Routine AdsMister::EndVideoNextFrame() {
    co_await engine::NextFrame();
    VideoEnded();
}

}  // namespace quiz
