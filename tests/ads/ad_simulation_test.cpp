// How the ad simulation is steered: the settings asset's members and the
// command line's --ads-* options.
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/services/ad_simulation.h"

namespace {

using engine::AdSimulation;
using engine::AdSimulationSettings;

// One parsed asset serves as the base for the second half of the test, so the command-line checks
// also show which of its members survive the overlay.
TEST(AdSimulationSettings, AssetMembersAndCommandLineOverrideTheDefaults) {
    auto parsed = AdSimulation::Parse(R"({"fillRate": 0.25, "failShows": true, "videoSeconds": 8, "rewardReports": 2})");
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    EXPECT_DOUBLE_EQ(parsed->fillRate, 0.25);
    EXPECT_TRUE(parsed->failShows);
    EXPECT_DOUBLE_EQ(parsed->videoSeconds, 8);
    EXPECT_EQ(parsed->rewardReports, 2);
    EXPECT_DOUBLE_EQ(parsed->loadLatency, AdSimulationSettings{}.loadLatency) << "members left out keep their value";
    // A root that is no object and a member of the wrong type each fail the whole parse; neither
    // falls back to the defaults.
    EXPECT_FALSE(AdSimulation::Parse("[1, 2]").ok());
    EXPECT_FALSE(AdSimulation::Parse(R"({"fillRate": "half"})").ok());
    // Out-of-range values are brought into range rather than breaking the dice.
    EXPECT_DOUBLE_EQ(AdSimulation::Parse(R"({"fillRate": 7, "loadLatency": -1})")->fillRate, 1.0);

    // Option values arrive as text. A fill rate of 0 has to count as given and not as absent,
    // while "soon" is no number and drops only that one option: the parse itself still succeeds.
    auto options = engine::CommandLine::Parse({"--ads-fill-rate", "0", "--ads-fail-loads", "1", "--ads-load-latency", "soon",
                                               "--ads-reward-reports", "3"});
    ASSERT_TRUE(options.ok()) << options.error();
    const AdSimulationSettings s = AdSimulation::WithOptions(*parsed, *options);
    EXPECT_DOUBLE_EQ(s.fillRate, 0);
    EXPECT_TRUE(s.failLoads);
    EXPECT_TRUE(s.failShows) << "what the command line leaves alone stays";
    EXPECT_DOUBLE_EQ(s.loadLatency, AdSimulationSettings{}.loadLatency) << "a value that does not parse is ignored";
    EXPECT_EQ(s.rewardReports, 3);
}

// Pin wins over a Configure that comes after it, and Reset drops the pin: the same asset with 30
// seconds is ignored the first time and applied the second.
TEST(AdSimulationSettings, PinnedSettingsOutliveTheGamesOwn) {
    AdSimulation::Reset();
    AdSimulationSettings pinned;
    pinned.videoSeconds = 1;
    AdSimulation::Pin(pinned);
    AdSimulationSettings asset;
    asset.videoSeconds = 30;
    AdSimulation::Configure(asset);
    EXPECT_DOUBLE_EQ(AdSimulation::Settings().videoSeconds, 1);
    AdSimulation::Reset();
    AdSimulation::Configure(asset);
    EXPECT_DOUBLE_EQ(AdSimulation::Settings().videoSeconds, 30);
    AdSimulation::Reset();
}

}  // namespace
