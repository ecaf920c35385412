#pragma once
// The second simulated ad network: ads are addressed by placement, the game
// passes listeners, and one load serves one show. Runs on AdSimulation and draws
// with AdOverlay in a dark look of its own.
//
// Callback order:
//   Initialize      -> onComplete, or onFailed (unsupported, empty game id)
//   Banner::Load    -> loadCallback, or errorCallback(message)
//   Banner::Show    -> showCallback (only when a banner was loaded); clickCallback on a tap;
//                      hideCallback when hidden
//   Load            -> onAdLoaded(placement), or onFailedToLoad(placement, error, message)
//   Show            -> onShowStart(placement); onShowClick(placement) on a tap; then
//                      onShowComplete(placement, COMPLETED | SKIPPED) when the ad leaves
//                      the screen (as many times as the simulation reports it).
//                      Failure instead: onShowFailure(placement, error, message).
// A shown placement is spent: load it again for the next show.
#include <functional>
#include <string>

#include "engine/services/ad_overlay.h"

namespace engine {

enum class PlacementInitError { INTERNAL_ERROR, INVALID_ARGUMENT };
enum class PlacementLoadError { INITIALIZE_FAILED, INTERNAL_ERROR, NO_FILL };
enum class PlacementShowError { NOT_INITIALIZED, NOT_READY, VIDEO_PLAYER_ERROR, ALREADY_SHOWING };
enum class ShowCompletionState { COMPLETED, SKIPPED, UNKNOWN };
enum class BannerPosition { BOTTOM_CENTER, TOP_CENTER };

const char* ToString(PlacementLoadError error);
const char* ToString(PlacementShowError error);
const char* ToString(ShowCompletionState state);

struct PlacementInitListener {
    std::function<void()> onComplete;
    std::function<void(PlacementInitError error, const std::string& message)> onFailed;
};

struct PlacementLoadListener {
    std::function<void(const std::string& placement)> onAdLoaded;
    std::function<void(const std::string& placement, PlacementLoadError error, const std::string& message)> onFailedToLoad;
};

struct PlacementShowListener {
    std::function<void(const std::string& placement, PlacementShowError error, const std::string& message)> onShowFailure;
    std::function<void(const std::string& placement)> onShowStart;
    std::function<void(const std::string& placement)> onShowClick;
    std::function<void(const std::string& placement, ShowCompletionState state)> onShowComplete;
};

struct BannerLoadOptions {
    std::function<void()> loadCallback;
    std::function<void(const std::string& message)> errorCallback;
};

struct BannerOptions {
    std::function<void()> clickCallback;
    std::function<void()> hideCallback;
    std::function<void()> showCallback;
};

class PlacementAds {
public:
    static bool IsInitialized();
    static bool IsSupported();
    static void Initialize(const std::string& gameId, bool testMode, PlacementInitListener listener);
    // The player's answer to the consent question, sent with every later request.
    static void SetConsent(bool personalized);
    static bool Consent();

    static void Load(const std::string& placement, PlacementLoadListener listener);
    static void Show(const std::string& placement, PlacementShowListener listener);
    static bool IsLoaded(const std::string& placement);

    static const AdLook& Look();

    class Banner {
    public:
        static void SetPosition(BannerPosition position);
        static void Load(const std::string& placement, BannerLoadOptions options);
        static void Show(const std::string& placement, BannerOptions options);
        static void Hide(bool destroy = false);
        static bool IsLoaded();
    };
};

}  // namespace engine
