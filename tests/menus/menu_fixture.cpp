/*
 * Resets process-wide engine state around each menu test and brings up the real menu scene on
 * hand-made content. SetUp clears hooks, preferences, played sounds and translation and makes an
 * empty save folder. A test can then store preferences or set `configure` and `ready`, but must do
 * so before LoadMenu, which reads them while it installs the data. TearDown resets the scenes and
 * runs a frame before it takes away hooks, preferences and folder.
 */
#include "engine/storage/file_writer.h"
#include "menu_fixture.h"
#include "core/game_settings.h"

#include <unistd.h>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "loading/game_startup.h"
#include "loading/loading_manager.h"
#include "core/sounds_controller.h"
#include "engine/services/translation.h"
#include "engine/storage/player_prefs.h"

namespace quiz::testing {

namespace fs = std::filesystem;

void MenuFixture::SetUp() {
    engine::Log::SetPrintEnabled(false);
    GameController::Hooks() = {};
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::DeleteAll();
    engine::AudioSystem::ClearPlayed();
    engine::Translation::Reset();
    engine::Translation::SetLanguage("English");
    // The process id gives each test process its own folder, so parallel runs don't delete each
    // other's saves.
    dir = fs::temp_directory_path() / ("geoquiz_menus_" + std::to_string(::getpid()));
    engine::FileWriter::Flush();  // no save of this test lands in the next one
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::PlayerPrefs::SetInt("lang_chosen", 1);
    GameStartup::LoadingSettings().localizations = {Localization("English", "english"),
                                                    Localization("Русский", "russian")};
}

void MenuFixture::TearDown() {
    engine::SceneManager::Reset();
    h.StepFrames(1);
    GameController::Hooks() = {};
    engine::PlayerPrefs::Close();
    engine::FileWriter::Flush();  // no save of this test lands in the next one
    fs::remove_all(dir);
}

std::vector<Category> MenuFixture::Content(const std::vector<std::string>& regions, int levels) {
    std::vector<Category> out;
    for (const auto& region : regions) {
        for (const char* mode : {"Flag", "Capital", "Country", "Letters"}) {
            Category c;
            c.folderName = c.name = region + "_" + mode;
            c.localizedName = mode;
            // Runs on across regions from 1: after the four europe modes, asia_Flag gets 4 + 1 =
            // 5.
            c.sortingIndex = static_cast<int>(out.size()) + 1;
            for (int i = 1; i <= levels; ++i) {
                Level l;
                l.index = i;
                l.rightAnswer = "peru";
                c.Levels.push_back(l);
            }
            out.push_back(c);
        }
    }
    return out;
}

void MenuFixture::LoadMenu(std::vector<Category> content) {
    engine::SceneManager::LoadScene(0);
    h.StepFrames(2);
    gc = GameController::Instance();
    // A failure here leaves only LoadMenu; the calling test carries on with gc null.
    ASSERT_NE(gc, nullptr);
    settings = std::make_shared<GameSettings>();
    settings->enableLevelLocking = false;
    settings->enableSubcategories = false;
    // Comes after the two defaults, so a test can switch locking or subcategories back on.
    if (configure) configure(*settings);
    gc->InstallGameSettings(settings);
    gc->CreateSaveManager((dir / "saves.json").string());
    gc->InstallContent(std::move(content), {}, {{LocalizationItemType::locked_text, "locked"},
                                               {LocalizationItemType::select_category, "Select a category"}},
                       {"x"});
    // Reads `ready` through the fixture at each call, so a later change of the flag shows in the
    // next status.
    gc->SetPipelineProbe([this] {
        PipelineStatus s;
        s.exists = true;
        s.ready = ready;
        s.loadingScreenClosed = ready;
        return s;
    });
    if (ready) LoadingManager::loadingFinished.Raise();
    h.Step(0.5f);
}

std::vector<std::string> MenuFixture::SoundsPlayed() const {
    std::vector<std::string> out;
    // Muted requests are listed too, with a suffix: a muted "blup" becomes "blup (muted)".
    for (const auto& p : engine::AudioSystem::Played()) out.push_back(p.clip + (p.muted ? " (muted)" : ""));
    return out;
}

}  // namespace quiz::testing
