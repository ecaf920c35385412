/*
 * Imitates an ad network with AdSimulation timers and AdOverlay drawing. A load records the
 * request, waits for the configured latency and then settles on a network error, no fill or a
 * ready ad. A show of a full-screen ad checks its one-use flags, gives the overlay a set of
 * callbacks and forwards the outcome to the handlers set on the ad. Pending timers and overlay
 * callbacks watch their ad through weak pointers, so the owner may release it at any moment. Loads
 * and shows do not check whether Initialize has finished.
 */
#include "engine/services/unit_ads.h"

#include "engine/services/ad_simulation.h"

namespace engine {

namespace {

struct State {
    bool initialized = false;
    bool resetHooked = false;
};

// The first access registers the reset hook. The flag is set before the registration and stays set
// after a reset, so the hook is added once per run.
State& S() {
    static State s;
    if (!s.resetHooked) {
        s.resetHooked = true;
        AdSimulation::AddResetHook([] { S().initialized = false; });
    }
    return s;
}

// Answers a load after the latency: a network error, no fill, or an ad.
template <class Ad>
void LoadFullScreen(const char* kind, const std::string& adUnit, const AdRequest& request,
                    std::function<void(std::shared_ptr<Ad>, const AdError*)> callback) {
    AdSimulation::Record({"unit", kind, adUnit, request.nonPersonalized});
    // The ad unit and the callback are captured by value because the caller's arguments may be
    // gone when the timer fires. The failure settings are read inside the lambda, so a change made
    // during the latency still counts.
    AdSimulation::After(AdSimulation::Settings().loadLatency, [adUnit, callback = std::move(callback)] {
        if (!callback) return;
        if (AdSimulation::Settings().failLoads) {
            // The error lives only for the duration of the callback; a receiver that needs the
            // message later must copy it.
            const AdError error{"Network error: the ad server cannot be reached"};
            callback(nullptr, &error);
        } else if (!AdSimulation::RollFill()) {
            const AdError error{"No fill: no ad to show for " + adUnit};
            callback(nullptr, &error);
        } else {
            // The ad must be owned by a shared_ptr, since Show relies on weak_from_this. This is
            // the only reference, so the ad is freed at once if the callback does not keep it.
            callback(std::make_shared<Ad>(adUnit), nullptr);
        }
    });
}

// A show failure arrives on a later frame, as a real network's would.
void FailLater(std::function<void(const AdError&)> failed, std::string message) {
    AdSimulation::After(0, [failed = std::move(failed), message = std::move(message)] {
        if (failed) failed(AdError{message});
    });
}

}  // namespace

void UnitAds::Initialize(std::function<void()> onComplete) {
    // Called for its side effect: the reset hook is in place before the timer is queued.
    S();
    AdSimulation::After(AdSimulation::Settings().loadLatency, [onComplete = std::move(onComplete)] {
        S().initialized = true;
        if (onComplete) onComplete();
    });
}

bool UnitAds::IsInitialized() { return S().initialized; }

const AdLook& UnitAds::Look() {
    // Built once on the first call, so the returned reference stays valid for later frames.
    static const AdLook look{
        .backdrop = {0.06f, 0.08f, 0.12f, 0.92f},
        .card = Color::White(),
        .accent = {0.10f, 0.45f, 0.91f, 1},
        .text = {0.13f, 0.13f, 0.14f, 1},
        .muted = {0.37f, 0.39f, 0.41f, 1},
        .labelTerm = "ads_sim_label_unit",
    };
    return look;
}

UnitAds::BannerView::BannerView(std::string adUnit, AdPosition position)
    : adUnit_(std::move(adUnit)), position_(position) {}

UnitAds::BannerView::~BannerView() { Destroy(); }

void UnitAds::BannerView::LoadAd(const AdRequest& request) {
    if (destroyed_) return;
    AdSimulation::Record({"unit", "banner", adUnit_, request.nonPersonalized});
    // The token expires with the banner. The timer captures a raw this, so it must test the token
    // before it reads destroyed_ or any other member.
    std::weak_ptr<int> alive = alive_;
    AdSimulation::After(AdSimulation::Settings().loadLatency, [this, alive] {
        if (alive.expired() || destroyed_) return;
        // A failed reload leaves loaded_ as it was, so a banner that already had an ad keeps it.
        if (AdSimulation::Settings().failLoads || !AdSimulation::RollFill()) return;  // stays empty
        loaded_ = true;
        Apply();
    });
}

void UnitAds::BannerView::Show() {
    wanted_ = true;
    Apply();
}

void UnitAds::BannerView::Hide() {
    wanted_ = false;
    Apply();
}

// The destructor calls this too, and the flag makes the second call do nothing. DestroyBanner
// takes no argument saying which banner is meant, so a view must not call it again after it is
// done.
void UnitAds::BannerView::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    alive_.reset();
    AdOverlay::DestroyBanner();
}

// Load, Show and Hide all end here, so their order does not matter. With Show first, loaded_ is
// false and the banner stays hidden; when the load arrives both flags are true and it appears.
void UnitAds::BannerView::Apply() {
    if (destroyed_) return;
    if (loaded_ && wanted_)
        AdOverlay::ShowBanner(Look());
    else
        AdOverlay::HideBanner();
}

void UnitAds::InterstitialAd::Load(const std::string& adUnit, const AdRequest& request, LoadCallback callback) {
    LoadFullScreen<InterstitialAd>("interstitial", adUnit, request, std::move(callback));
}

bool UnitAds::InterstitialAd::CanShowAd() const { return !used_ && !destroyed_; }

std::string UnitAds::InterstitialAd::GetResponseInfo() const { return "simulated interstitial for " + adUnit_; }

// Sets only the flag: later shows are refused, but an overlay already open is not closed.
void UnitAds::InterstitialAd::Destroy() { destroyed_ = true; }

void UnitAds::InterstitialAd::Show() {
    // A weak pointer keeps the overlay and the timers from extending the ad's life; once the owner
    // drops the ad, its events are silently discarded.
    std::weak_ptr<InterstitialAd> weak = weak_from_this();
    auto failed = [weak](const AdError& e) {
        auto self = weak.lock();
        if (!self) return;
        auto handler = self->OnAdFullScreenContentFailed;  // the handler may replace this ad
        if (handler) handler(e);
    };
    if (!CanShowAd()) return FailLater(failed, "The ad has already been shown or destroyed");
    // Set before the failure checks below, so a simulated failure or a busy overlay also spends
    // the ad and a new load is needed.
    used_ = true;
    if (AdSimulation::Settings().failShows) return FailLater(failed, "Simulated show failure");
    AdOverlay::FullScreenCallbacks callbacks;
    callbacks.onClosed = [weak](bool) {
        auto self = weak.lock();
        if (!self) return;
        // The handler is copied before the call because it may assign a new handler or release the
        // ad while it runs.
        auto handler = self->OnAdFullScreenContentClosed;
        if (handler) handler();
    };
    if (!AdOverlay::ShowInterstitial(Look(), AdSimulation::Settings().closeDelay, std::move(callbacks)))
        FailLater(failed, "Another full-screen ad is showing");
}

void UnitAds::RewardedAd::Load(const std::string& adUnit, const AdRequest& request, LoadCallback callback) {
    LoadFullScreen<RewardedAd>("rewarded", adUnit, request, std::move(callback));
}

bool UnitAds::RewardedAd::CanShowAd() const { return !used_ && !destroyed_; }

std::string UnitAds::RewardedAd::GetResponseInfo() const { return "simulated rewarded ad for " + adUnit_; }

void UnitAds::RewardedAd::Destroy() { destroyed_ = true; }

// Follows the same steps as the interstitial, with the reward as a separate callback that comes
// from the caller instead of a member of the ad.
void UnitAds::RewardedAd::Show(std::function<void(const AdReward& reward)> onReward) {
    std::weak_ptr<RewardedAd> weak = weak_from_this();
    auto failed = [weak](const AdError& e) {
        auto self = weak.lock();
        if (!self) return;
        auto handler = self->OnAdFullScreenContentFailed;
        if (handler) handler(e);
    };
    if (!CanShowAd()) return FailLater(failed, "The ad has already been shown or destroyed");
    used_ = true;
    if (AdSimulation::Settings().failShows) return FailLater(failed, "Simulated show failure");
    AdOverlay::FullScreenCallbacks callbacks;
    // The callback owns onReward and does not look at the ad, so the reward still arrives if the
    // ad is released during the video. With rewardReports at 2, the loop calls onReward twice with
    // 10 coins, and a receiver that adds each one ends up with 20.
    callbacks.onCompleted = [onReward = std::move(onReward)] {
        // The simulation may report one video more than once, as networks sometimes do.
        for (int i = 0; i < AdSimulation::Settings().rewardReports; ++i)
            if (onReward) onReward(AdReward{"coins", 10});
    };
    // The argument is ignored, so the close event does not tell the handler whether a reward was
    // reported.
    callbacks.onClosed = [weak](bool) {
        auto self = weak.lock();
        if (!self) return;
        auto handler = self->OnAdFullScreenContentClosed;
        if (handler) handler();
    };
    if (!AdOverlay::ShowRewarded(Look(), AdSimulation::Settings().videoSeconds, std::move(callbacks)))
        FailLater(failed, "Another full-screen ad is showing");
}

}  // namespace engine
