#include "engine/services/placement_ads.h"

#include <set>

#include "engine/services/ad_simulation.h"

namespace engine {

namespace {

struct State {
    bool initialized = false;
    bool initializing = false;
    bool personalized = true;
    bool testMode = false;
    std::set<std::string> loaded;
    bool bannerLoaded = false;
    std::string bannerPlacement;
    BannerOptions bannerOptions;
    BannerPosition bannerPosition = BannerPosition::BOTTOM_CENTER;
    bool resetHooked = false;
};

State& S() {
    static State s;
    if (!s.resetHooked) {
        s.resetHooked = true;
        AdSimulation::AddResetHook([] { S() = State{.resetHooked = true}; });
    }
    return s;
}

bool IsRewardedPlacement(const std::string& placement) { return placement.find("ewarded") != std::string::npos; }

void ShowFailLater(const PlacementShowListener& listener, std::string placement, PlacementShowError error, std::string message) {
    AdSimulation::After(0, [listener, placement = std::move(placement), error, message = std::move(message)] {
        if (listener.onShowFailure) listener.onShowFailure(placement, error, message);
    });
}

}  // namespace

const char* ToString(PlacementLoadError error) {
    switch (error) {
        case PlacementLoadError::INITIALIZE_FAILED: return "INITIALIZE_FAILED";
        case PlacementLoadError::INTERNAL_ERROR: return "INTERNAL_ERROR";
        case PlacementLoadError::NO_FILL: return "NO_FILL";
    }
    return "UNKNOWN";
}

const char* ToString(PlacementShowError error) {
    switch (error) {
        case PlacementShowError::NOT_INITIALIZED: return "NOT_INITIALIZED";
        case PlacementShowError::NOT_READY: return "NOT_READY";
        case PlacementShowError::VIDEO_PLAYER_ERROR: return "VIDEO_PLAYER_ERROR";
        case PlacementShowError::ALREADY_SHOWING: return "ALREADY_SHOWING";
    }
    return "UNKNOWN";
}

const char* ToString(ShowCompletionState state) {
    switch (state) {
        case ShowCompletionState::COMPLETED: return "COMPLETED";
        case ShowCompletionState::SKIPPED: return "SKIPPED";
        case ShowCompletionState::UNKNOWN: return "UNKNOWN";
    }
    return "UNKNOWN";
}

bool PlacementAds::IsInitialized() { return S().initialized; }
bool PlacementAds::IsSupported() { return true; }

void PlacementAds::Initialize(const std::string& gameId, bool testMode, PlacementInitListener listener) {
    auto& s = S();
    if (s.initialized || s.initializing) return;
    s.initializing = true;
    s.testMode = testMode;
    AdSimulation::After(AdSimulation::Settings().loadLatency, [gameId, listener = std::move(listener)] {
        S().initializing = false;
        if (gameId.empty()) {
            if (listener.onFailed) listener.onFailed(PlacementInitError::INVALID_ARGUMENT, "The game id is empty");
            return;
        }
        S().initialized = true;
        if (listener.onComplete) listener.onComplete();
    });
}

void PlacementAds::SetConsent(bool personalized) { S().personalized = personalized; }
bool PlacementAds::Consent() { return S().personalized; }

void PlacementAds::Load(const std::string& placement, PlacementLoadListener listener) {
    auto& s = S();
    AdSimulation::Record({"placement", IsRewardedPlacement(placement) ? "rewarded" : "interstitial", placement, !s.personalized});
    const double latency = s.initialized ? AdSimulation::Settings().loadLatency : 0.0;
    AdSimulation::After(latency, [placement, listener = std::move(listener)] {
        if (!S().initialized) {
            if (listener.onFailedToLoad)
                listener.onFailedToLoad(placement, PlacementLoadError::INITIALIZE_FAILED, "The network is not initialised");
        } else if (AdSimulation::Settings().failLoads) {
            if (listener.onFailedToLoad)
                listener.onFailedToLoad(placement, PlacementLoadError::INTERNAL_ERROR, "Network error: the ad server cannot be reached");
        } else if (!AdSimulation::RollFill()) {
            if (listener.onFailedToLoad) listener.onFailedToLoad(placement, PlacementLoadError::NO_FILL, "No ad to show");
        } else {
            S().loaded.insert(placement);
            if (listener.onAdLoaded) listener.onAdLoaded(placement);
        }
    });
}

bool PlacementAds::IsLoaded(const std::string& placement) { return S().loaded.count(placement) != 0; }

void PlacementAds::Show(const std::string& placement, PlacementShowListener listener) {
    auto& s = S();
    if (!s.initialized) return ShowFailLater(listener, placement, PlacementShowError::NOT_INITIALIZED, "The network is not initialised");
    if (!s.loaded.count(placement)) return ShowFailLater(listener, placement, PlacementShowError::NOT_READY, "Placement not loaded");
    if (AdOverlay::Showing() != AdOverlayKind::None)
        return ShowFailLater(listener, placement, PlacementShowError::ALREADY_SHOWING, "Another ad is showing");
    s.loaded.erase(placement);  // one load, one show
    if (AdSimulation::Settings().failShows)
        return ShowFailLater(listener, placement, PlacementShowError::VIDEO_PLAYER_ERROR, "Simulated show failure");
    const bool rewarded = IsRewardedPlacement(placement);
    AdOverlay::FullScreenCallbacks callbacks;
    callbacks.onClick = [listener, placement] {
        if (listener.onShowClick) listener.onShowClick(placement);
    };
    callbacks.onClosed = [listener, placement, rewarded](bool completed) {
        const auto state = !rewarded || completed ? ShowCompletionState::COMPLETED : ShowCompletionState::SKIPPED;
        const int reports = AdSimulation::Settings().rewardReports;
        for (int i = 0; i < reports; ++i)
            if (listener.onShowComplete) listener.onShowComplete(placement, state);
    };
    if (rewarded)
        AdOverlay::ShowRewarded(Look(), AdSimulation::Settings().videoSeconds, std::move(callbacks));
    else
        AdOverlay::ShowInterstitial(Look(), AdSimulation::Settings().closeDelay, std::move(callbacks));
    if (listener.onShowStart) listener.onShowStart(placement);
}

const AdLook& PlacementAds::Look() {
    static const AdLook look{
        .backdrop = {0, 0, 0, 0.95f},
        .card = {0.12f, 0.12f, 0.15f, 1},
        .accent = {1.0f, 0.48f, 0.0f, 1},
        .text = Color::White(),
        .muted = {0.72f, 0.74f, 0.78f, 1},
        .labelTerm = "ads_sim_label_placement",
        .badgeOnRight = true,
        .closeOnLeft = true,
        .progressOnTop = true,
    };
    return look;
}

void PlacementAds::Banner::SetPosition(BannerPosition position) { S().bannerPosition = position; }

void PlacementAds::Banner::Load(const std::string& placement, BannerLoadOptions options) {
    AdSimulation::Record({"placement", "banner", placement, !S().personalized});
    AdSimulation::After(AdSimulation::Settings().loadLatency, [placement, options = std::move(options)] {
        auto& s = S();
        if (!s.initialized || AdSimulation::Settings().failLoads || !AdSimulation::RollFill()) {
            if (options.errorCallback) options.errorCallback(s.initialized ? "No banner to show" : "The network is not initialised");
            return;
        }
        s.bannerLoaded = true;
        s.bannerPlacement = placement;
        if (options.loadCallback) options.loadCallback();
    });
}

void PlacementAds::Banner::Show(const std::string& placement, BannerOptions options) {
    auto& s = S();
    if (!s.bannerLoaded || placement != s.bannerPlacement) return;
    s.bannerOptions = std::move(options);
    AdOverlay::ShowBanner(Look(), [] {
        if (auto click = S().bannerOptions.clickCallback) click();
    });
    if (s.bannerOptions.showCallback) s.bannerOptions.showCallback();
}

void PlacementAds::Banner::Hide(bool destroy) {
    auto& s = S();
    const bool wasShown = AdOverlay::BannerShown();
    if (destroy) {
        AdOverlay::DestroyBanner();
        s.bannerLoaded = false;
    } else {
        AdOverlay::HideBanner();
    }
    if (wasShown && s.bannerOptions.hideCallback) s.bannerOptions.hideCallback();
}

bool PlacementAds::Banner::IsLoaded() { return S().bannerLoaded; }

}  // namespace engine
