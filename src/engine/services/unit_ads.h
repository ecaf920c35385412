#pragma once
// The first simulated ad network: ads are addressed by ad unit, loads answer
// through a callback with the ad or an error, and shown ads report through
// their full-screen events. Runs on AdSimulation and draws with AdOverlay in a
// light look of its own.
//
// Callback order:
//   Initialize             -> onComplete (after the load latency)
//   BannerView::LoadAd     -> the banner is ready; it appears while Show()n
//   InterstitialAd::Load   -> callback(ad, nullptr) or callback(nullptr, &error)
//   InterstitialAd::Show   -> OnAdFullScreenContentClosed when the player closes it,
//                             or OnAdFullScreenContentFailed(error) instead
//   RewardedAd::Show       -> the reward callback once the video played to its end
//                             (as many times as the simulation reports it), then
//                             OnAdFullScreenContentClosed; a skipped video gets only
//                             the close event. Failure: OnAdFullScreenContentFailed.
// An ad shows once; load a new one for the next show.
#include <functional>
#include <memory>
#include <string>

#include "engine/services/ad_overlay.h"

namespace engine {

struct AdRequest {
    bool nonPersonalized = false;  // the player asked for general ads
};

struct AdError {
    std::string message;
};

struct AdReward {
    std::string type;
    double amount = 0;
};

enum class AdPosition { Bottom, Top };

class UnitAds {
public:
    static void Initialize(std::function<void()> onComplete);
    static bool IsInitialized();
    static const AdLook& Look();

    class BannerView {
    public:
        BannerView(std::string adUnit, AdPosition position);
        ~BannerView();
        BannerView(const BannerView&) = delete;
        BannerView& operator=(const BannerView&) = delete;
        void LoadAd(const AdRequest& request);
        void Show();
        void Hide();
        void Destroy();
        bool IsLoaded() const { return loaded_; }
        const std::string& adUnit() const { return adUnit_; }

    private:
        std::string adUnit_;
        AdPosition position_;
        bool loaded_ = false;
        bool wanted_ = false;  // Show()n: appears as soon as an ad is in
        bool destroyed_ = false;
        std::shared_ptr<int> alive_ = std::make_shared<int>(0);
        void Apply();
    };

    class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
    public:
        using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd> ad, const AdError* error)>;
        static void Load(const std::string& adUnit, const AdRequest& request, LoadCallback callback);
        bool CanShowAd() const;
        void Show();
        void Destroy();
        std::string GetResponseInfo() const;

        std::function<void()> OnAdFullScreenContentClosed;
        std::function<void(const AdError& error)> OnAdFullScreenContentFailed;

        explicit InterstitialAd(std::string adUnit) : adUnit_(std::move(adUnit)) {}

    private:
        std::string adUnit_;
        bool used_ = false;
        bool destroyed_ = false;
    };

    class RewardedAd : public std::enable_shared_from_this<RewardedAd> {
    public:
        using LoadCallback = std::function<void(std::shared_ptr<RewardedAd> ad, const AdError* error)>;
        static void Load(const std::string& adUnit, const AdRequest& request, LoadCallback callback);
        bool CanShowAd() const;
        void Show(std::function<void(const AdReward& reward)> onReward);
        void Destroy();
        std::string GetResponseInfo() const;

        std::function<void()> OnAdFullScreenContentClosed;
        std::function<void(const AdError& error)> OnAdFullScreenContentFailed;

        explicit RewardedAd(std::string adUnit) : adUnit_(std::move(adUnit)) {}

    private:
        std::string adUnit_;
        bool used_ = false;
        bool destroyed_ = false;
    };
};

}  // namespace engine
