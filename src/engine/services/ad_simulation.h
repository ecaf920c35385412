#pragma once
// The simulated ad backend both ad networks run on. There is no ad server on
// this platform: every load is answered locally after a latency, fills or not
// by the fill rate, and every show is an overlay the player can see, close or
// skip. The outcome of each step can be steered, so every callback path of the
// networks can be driven from a settings asset, the command line or a test.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"

namespace engine {

struct CommandLine;

struct AdSimulationSettings {
    double fillRate = 1.0;        // share of loads that get an ad (0..1)
    double loadLatency = 0.5;     // seconds from a load request to its answer
    bool failLoads = false;       // every load ends with a network error
    bool failShows = false;       // every show ends with a show failure
    double closeDelay = 3.0;      // seconds before the interstitial can be closed
    double videoSeconds = 5.0;    // length of a rewarded video
    int rewardReports = 1;        // times a network reports one watched video (1 or more)
    std::uint32_t seed = 1;       // the fill-rate dice; never the game's random source

    bool operator==(const AdSimulationSettings&) const = default;
};

// A house advert: what the banner and the full-screen ads show. Term keys of the
// phrase translation, looked up whenever an ad appears (so the player's language
// at that moment is the one shown).
struct HouseAd {
    std::string titleTerm;
    std::string bodyTerm;
};

// One ad request as a network sent it (what tests look at).
struct AdRequestRecord {
    std::string network;  // "unit" or "placement"
    std::string kind;     // "banner", "interstitial", "rewarded"
    std::string id;       // ad unit or placement
    bool nonPersonalized = false;
};

class AdSimulation {
public:
    static const AdSimulationSettings& Settings();
    static void Configure(const AdSimulationSettings& settings);  // also reseeds the dice
    // Configures and keeps these settings: later Configure calls (the game reading
    // its asset) change nothing until Reset. For tests.
    static void Pin(const AdSimulationSettings& settings);

    // Reads {"fillRate": .., "loadLatency": .., ...}; members left out keep `base`.
    static Result<AdSimulationSettings> Parse(std::string_view json, AdSimulationSettings base = {});
    // --ads-fill-rate, --ads-load-latency, --ads-fail-loads, --ads-fail-shows,
    // --ads-close-delay, --ads-video-seconds, --ads-reward-reports, --ads-seed.
    // A value that does not parse is logged and ignored.
    static AdSimulationSettings WithOptions(AdSimulationSettings base, const CommandLine& options);

    static void SetHouseAds(std::vector<HouseAd> ads);
    static const std::vector<HouseAd>& HouseAds();
    // The next house advert in turn (an empty one when none are set).
    static HouseAd NextHouseAd();
    // The term text, or the key itself when the table lacks it.
    static std::string Term(const std::string& key);

    // Whether a load is answered with an ad (rolls the fill-rate dice).
    static bool RollFill();
    // Runs `action` on the main thread once `seconds` of unscaled time have passed
    // (at the earliest on the next frame).
    static void After(double seconds, std::function<void()> action);
    // The pending actions whose time has come; called once a frame by the host.
    static void RunDue();
    static size_t Pending();

    static void Record(AdRequestRecord request);
    static const std::vector<AdRequestRecord>& Requests();

    // Forgets pending actions, overlays, both networks' state and the settings
    // (tests, a fresh run in the same process).
    static void Reset();
    // Hooks the networks register to be reset with the simulation.
    static void AddResetHook(std::function<void()> hook);
};

}  // namespace engine
