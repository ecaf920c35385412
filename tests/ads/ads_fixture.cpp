/*
 * Builds and tears down a small game around the ad layer: preferences and saves in a directory of
 * their own, a kept game controller, and scenes made from JSON strings. A test calls StartAds once
 * SetUp has run, moves between scenes with EnterScene, and ends a shown video with WatchVideo or
 * SkipVideo. Time advances through the harness, and RunUntil adds real waiting for replies that
 * come over a socket. The simulation, the preferences and the AdsMister counters are global state,
 * so StopAds and TearDown put them back in a fixed order.
 */
#include "ads/ads_fixture.h"

#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/scene_manager.h"
#include "engine/net/web_request.h"
#include "engine/services/ad_overlay.h"
#include "engine/services/placement_ads.h"
#include "engine/services/unit_ads.h"
#include "engine/storage/file_writer.h"
#include "engine/storage/player_prefs.h"

namespace quiz::testing {

namespace fs = std::filesystem;

namespace {

// The canvas string stays open after the Coins child, so that the buttons can be appended as
// further children; the "]}" that follows closes the child list and the canvas in both cases.
std::string SceneJson(bool withVideoButtons) {
    std::string canvas = R"({"name": "Canvas", "tag": "main_canvas", "rect": {"size": [1080, 1920]}, "components": [{"type": "Canvas"}],
        "children": [{"name": "Coins", "tag": "coinText", "components": [{"type": "Text", "text": "0"}]})";
    if (withVideoButtons)
        canvas += R"(,
        {"name": "watch_after_level", "rect": {"size": [400, 150]}, "components": [{"type": "Image"}, {"type": "Button"}]},
        {"name": "item_2_video_store", "rect": {"pos": [0, -300], "size": [400, 150]}, "components": [{"type": "Image"}, {"type": "Button"}]})";
    canvas += "]}";
    return R"({"roots": [)" + canvas + "]}";
}

}  // namespace

engine::AdSimulationSettings AdsFixture::FastSimulation() {
    engine::AdSimulationSettings s;
    s.loadLatency = 0.1;
    s.closeDelay = 1.0;
    s.videoSeconds = 2.0;
    return s;
}

void AdsFixture::SetUp() {
    engine::Log::SetPrintEnabled(false);
    dir_ = fs::temp_directory_path() / ("geoquiz_ads_" + std::to_string(::getpid()));
    // Writes still queued from an earlier test are finished first, so they cannot land in the
    // directory once it has been recreated.
    engine::FileWriter::Flush();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ASSERT_TRUE(engine::PlayerPrefs::Open((dir_ / "prefs.db").string()));
    engine::PlayerPrefs::DeleteAll();
    engine::AdSimulation::Reset();
    // Pinned rather than configured, so that settings the game applies later cannot bring longer
    // waits back.
    engine::AdSimulation::Pin(FastSimulation());
    AdsMister::counter = 0;
    AdsMister::CountryName.clear();

    // The startup hook is taken out before the prefab creates the controller, which keeps the
    // game's own startup routine from running here. TearDown puts it back.
    savedStartup_ = std::exchange(GameController::Hooks().initialize, nullptr);
    auto prefab = engine::Prefab::Parse(R"({"roots": [{"name": "GameController", "components": [{"type": "GameController"}]}]})",
                                        "scenes/ads_controller.json");
    ASSERT_TRUE(prefab.ok()) << prefab.error();
    engine::SceneManager::LoadSceneFromPrefab(*prefab, "_MenuScene");
    h.StepFrames(1);
    gc = GameController::Instance();
    ASSERT_NE(gc, nullptr);
    // EnterScene replaces the current scene, and the controller has to live through that.
    engine::SceneManager::DontDestroyOnLoad(gc->gameObject());
    settings = std::make_shared<GameSettings>();
    settings->startCoins = 100;
    gc->InstallGameSettings(settings);
    gc->CreateSaveManager((dir_ / "saves.json").string());
    EnterScene("_MenuScene");
}

// Can be called when no AdsMister is left, as TearDown does after a test has already stopped it.
// Reset clears the pin together with the request log, so the current settings are read before it
// and pinned again afterwards; the next StartAds counts requests from zero.
void AdsFixture::StopAds() {
    if (AdsMister* ads = AdsMister::instance.get()) engine::GameObject::DestroyImmediate(ads->gameObject());
    engine::WebRequest::CancelAll();
    const auto pinned = engine::AdSimulation::Settings();
    engine::AdSimulation::Reset();
    engine::AdSimulation::Pin(pinned);
    h.StepFrames(1);
}

void AdsFixture::TearDown() {
    StopAds();
    // Kept objects survive scene loads, so the controller has to be destroyed explicitly, before
    // the hook it was created without is restored.
    for (engine::GameObject* root : engine::SceneManager::KeptRoots()) engine::GameObject::DestroyImmediate(root);
    engine::SceneManager::Reset();
    engine::AdSimulation::Reset();
    h.StepFrames(1);
    GameController::Hooks().initialize = std::move(savedStartup_);
    engine::PlayerPrefs::Close();
    engine::FileWriter::Flush();
    fs::remove_all(dir_);
}

// Two limits apply, whichever comes first: 5 seconds allow 301 frames and 5000 ms of real time.
// The last call of done catches a condition that the final frame made true.
bool AdsFixture::RunUntil(const std::function<bool()>& done, float seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    // At most `seconds` of game time as well, so a test never waits on a fast machine.
    for (int frame = 0; frame < static_cast<int>(seconds * 60) + 1; ++frame) {
        if (done()) return true;
        h.StepFrames(1);
        if (std::chrono::steady_clock::now() > until) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

AdsMister* AdsFixture::StartAds(const std::string& lookupUrl, float seconds) {
    auto* object = engine::GameObject::Create("AdsMister");
    auto* ads = object->AddComponent<AdsMister>();
    // The fields are filled in before the first frame runs, so the lookup finds its address when
    // the component starts working.
    ads->_androidGameIdRaveloAds = "1234567";
    ads->regionLookupUrl = lookupUrl;
    RunUntil([] { return engine::UnitAds::IsInitialized() || engine::PlacementAds::IsInitialized(); }, seconds);
    // With the fast latency of 0.1 s this is ample; a test that pins a longer latency gets its
    // AdsMister back with the loads still open.
    h.Step(0.3f);  // the first loads answer
    return ads;
}

void AdsFixture::EnterScene(const std::string& name) {
    auto prefab = engine::Prefab::Parse(SceneJson(name == "_GameScene"), "scenes/ads_" + name + ".json");
    ASSERT_TRUE(prefab.ok()) << prefab.error();
    engine::SceneManager::LoadSceneFromPrefab(*prefab, name);
    h.StepFrames(2);
}

void AdsFixture::WatchVideo() {
    ASSERT_EQ(engine::AdOverlay::Showing(), engine::AdOverlayKind::Rewarded);
    EXPECT_FALSE(engine::AdOverlay::Close()) << "a video cannot be closed before its end";
    // With the fast settings this is 2.1 s, just past the 2 s video.
    h.Step(static_cast<float>(engine::AdSimulation::Settings().videoSeconds) + 0.1f);
    EXPECT_TRUE(engine::AdOverlay::Close());
    h.StepFrames(2);
}

void AdsFixture::SkipVideo() {
    ASSERT_EQ(engine::AdOverlay::Showing(), engine::AdOverlayKind::Rewarded);
    // Half a second lies well inside the 2 s video, so this is a real skip and not a late close.
    h.Step(0.5f);
    EXPECT_TRUE(engine::AdOverlay::Skip());
    h.StepFrames(2);
}

}  // namespace quiz::testing
