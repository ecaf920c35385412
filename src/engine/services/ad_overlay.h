#pragma once
// What the simulated ad networks put on screen, drawn by our own UI: a banner
// at the bottom, a full-screen interstitial that can be closed after a short
// countdown, and a rewarded video card with a progress bar, a skip button that
// forfeits the reward and a close button once the video has played.
//
// Everything lives under one root kept across scene loads, "AdsOverlay" (a canvas
// above every scene), so scripts reach it by path:
//   AdsOverlay/Banner                      the banner (a button: a tap is a click)
//   AdsOverlay/Interstitial/Card/Close     shown once the countdown is over
//   AdsOverlay/Interstitial/Card/Countdown "Close in 3"
//   AdsOverlay/Rewarded/Card/Skip          ends the video without the reward
//   AdsOverlay/Rewarded/Card/Close         shown once the video has played
//   AdsOverlay/Rewarded/Card/Progress/Fill the progress bar
//   AdsOverlay/Rewarded/Card/SkipNote      what skipping costs; once played, that the reward is kept
// While a full-screen ad is up it takes every tap and the back key.
#include <functional>
#include <string>

#include "engine/core/math.h"

namespace engine {

// A network's own look.
struct AdLook {
    Color backdrop;    // behind the full-screen card
    Color card;        // banner and card background
    Color accent;      // badge, buttons, progress fill
    Color text;        // titles on the card
    Color muted;       // small print
    std::string labelTerm;  // the network's test label ("Test ad")
    bool badgeOnRight = false;     // where the banner's "Ad" badge sits
    bool closeOnLeft = false;      // where the full-screen close / skip sits
    bool progressOnTop = false;    // where the video's progress bar runs
};

enum class AdOverlayKind { None, Interstitial, Rewarded };

class AdOverlay {
public:
    struct FullScreenCallbacks {
        std::function<void()> onClick;      // a tap on the advert itself
        std::function<void()> onCompleted;  // the video played to its end (rewarded only)
        // The ad left the screen: true when the video had played to its end.
        std::function<void(bool completed)> onClosed;
    };

    // The banner shows the next house advert in the player's language; `onClick`
    // runs when it is tapped.
    static void ShowBanner(const AdLook& look, std::function<void()> onClick = {});
    static void HideBanner();
    static void DestroyBanner();
    static bool BannerShown();

    // Returns false (and shows nothing) while another full-screen ad is up.
    static bool ShowInterstitial(const AdLook& look, double closeDelay, FullScreenCallbacks callbacks);
    static bool ShowRewarded(const AdLook& look, double videoSeconds, FullScreenCallbacks callbacks);
    static AdOverlayKind Showing();

    // What a player's taps do, for tests that drive the overlay without the pointer.
    static bool Close();  // the close button, when it is shown
    static bool Skip();   // the video's skip button

    // Advances countdowns and the video; called once a frame.
    static void Tick();
    // Removes every overlay without callbacks.
    static void Reset();
};

}  // namespace engine
