#pragma once
// The ad layer on its own: a game controller with settings and a save store,
// the simulated networks pinned to short latencies, an AdsMister started by the
// test (optionally with a region lookup address), and scenes that stand in for
// the menu ("_MenuScene") and the game scene ("_GameScene", with the two video
// buttons the ads look up by name).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/game_controller.h"
#include "core/game_settings.h"
#include "engine/services/ad_simulation.h"
#include "engine/testing/harness.h"
#include "monetization/ads_mister.h"

namespace quiz::testing {

class AdsFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Short waits so that a test runs in a few hundred frames.
    static engine::AdSimulationSettings FastSimulation();
    // Starts an AdsMister in the current scene and runs until its network is
    // chosen and initialised (or `seconds` pass); frames take real time too, for
    // the loopback server to answer.
    AdsMister* StartAds(const std::string& lookupUrl = "", float seconds = 5.f);
    // Runs frames until `done` holds, sleeping a little between them.
    bool RunUntil(const std::function<bool()>& done, float seconds = 5.f);
    void EnterScene(const std::string& name);
    // Plays a shown rewarded video to its end and closes it, or skips it.
    void WatchVideo();
    void SkipVideo();
    // Destroys the AdsMister and the overlays and resets both networks.
    void StopAds();

    // The data folder of the preference store and saves.json.
    const std::filesystem::path& DataDir() const { return dir_; }

    engine::testing::Harness h;
    GameController* gc = nullptr;
    std::shared_ptr<GameSettings> settings;

private:
    std::filesystem::path dir_;
    std::function<engine::Routine(GameController&)> savedStartup_;
};

}  // namespace quiz::testing
