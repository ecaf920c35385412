#include "support/game_scene_fixture.h"

#include <unistd.h>

#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/scene_manager.h"
#include "engine/storage/file_writer.h"
#include "engine/storage/player_prefs.h"
#include "loading/game_startup.h"
#include "play/country_source.h"

namespace quiz::testing {

namespace fs = std::filesystem;

namespace {
constexpr const char* kControllerScene = R"({"roots": [
    {"name": "GameController", "components": [{"type": "GameController"}]}]})";
}  // namespace

void GameSceneFixture::StartGame(const std::string& folder, std::shared_ptr<GameSettings> gameSettings,
                                 const ContentTextLoader& content, bool keepController) {
    engine::Log::SetPrintEnabled(false);
    // The shipped hooks stay; only the start-up pipeline is held back, since the
    // test installs what it would have fetched.
    savedStartup_ = std::exchange(GameController::Hooks().initialize, nullptr);
    engine::PlayerPrefs::Close();
    engine::AudioSystem::ClearPlayed();
    dir = fs::temp_directory_path() / (folder + "_" + std::to_string(::getpid()));
    engine::FileWriter::Flush();  // no save of this test lands in the next one
    fs::remove_all(dir);
    fs::create_directories(dir);

    auto prefab = engine::Prefab::Parse(kControllerScene, "scenes/controller.json");
    ASSERT_TRUE(prefab.ok()) << prefab.error();
    engine::SceneManager::LoadSceneFromPrefab(*prefab, "menu");
    h.StepFrames(2);
    gc = GameController::Instance();
    ASSERT_NE(gc, nullptr);
    if (keepController) engine::SceneManager::DontDestroyOnLoad(gc->gameObject());

    settings = std::move(gameSettings);
    gc->InstallGameSettings(settings);
    gc->CreateSaveManager((dir / "saves.json").string());
    gc->InstallContent({}, {}, {}, {"x", "y", "z", "q", "w", "k", "j", "v"});

    countries.Prepare(content);
    SetPlayCountrySource(&countries);
    // The route the start-up takes once the save store is ready.
    auto& route = GameStartup::Hooks().registerSaveHandler;
    ASSERT_TRUE(route) << "InstallGame left no save route";
    route(*gc);
}

void GameSceneFixture::TearDown() {
    engine::SceneManager::Reset();
    h.StepFrames(1);
    SetPlayCountrySource(nullptr);
    GameController::Hooks().initialize = std::move(savedStartup_);
    engine::PlayerPrefs::Close();
    engine::FileWriter::Flush();  // no save of this test lands in the next one
    fs::remove_all(dir);
}

}  // namespace quiz::testing
