/*
 * Builds a throwaway game start for tests that derive from StartupFixture. SetUp makes a randomly
 * named folder tree and points the process-wide preferences, data folder and saves path into it. A
 * test then writes its settings, content and progress with the Write helpers and calls Start,
 * which mounts the scratch assets ahead of the shipped ones, creates the harness and loads the
 * scene. RunUntil drives the frames from there. Files the start should see must be written before
 * Start, and TearDown undoes the process-wide state so that the next test begins without it.
 */
#pragma once
// A start of the game in a scratch world: its own resource root for the
// settings and content, its own data folder, and a menu scene with a canvas and
// the game controller.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/content_bundle.h"
#include "engine/assets/resources.h"
#include "core/game_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/scene_manager.h"
#include "engine/json/record.h"
#include "loading/game_startup.h"
#include "loading/loading_manager.h"
#include "loading/loading_settings.h"
#include "loading/localization_data.h"
#include "loading/error_popup.h"
#include "popups/generic_popup_controller.h"
#include "engine/storage/file_writer.h"
#include "engine/storage/files.h"
#include "engine/storage/player_prefs.h"
#include "engine/testing/harness.h"

namespace loadingtest {

namespace fs = std::filesystem;

// The canvas is pinned to one corner with a fixed size of 1080 by 1920, so its layout doesn't
// depend on a parent rect. The second root carries the GameController that Controller() looks up.
inline const char* kMenuScene = R"({"roots": [
  {"name": "Canvas", "tag": "main_canvas",
   "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "pos": [0, 0], "size": [1080, 1920]},
   "components": [{"type": "Canvas"}]},
  {"name": "GameController", "components": [{"type": "GameController"}]}
]})";

// Levels count from 1 and each has its own right answer: MakeCategory("cat", 2) gives levels 1 and
// 2 with "answer1" and "answer2". With levels at 0 the category stays empty. The one name serves
// as name, folder name and localized name, so a test can look the category up by any of them.
inline quiz::Category MakeCategory(const std::string& name, int levels, bool noImage = false) {
    quiz::Category c;
    c.name = c.folderName = name;
    c.localizedName = name;
    for (int i = 1; i <= levels; ++i) {
        quiz::Level l;
        l.index = i;
        l.rightAnswer = "answer" + std::to_string(i);
        l.noImage = noImage;
        l.wrongAnswers = {"a", "b", "c"};
        c.Levels.push_back(l);
    }
    return c;
}

inline quiz::Localization MakeLanguage(const std::string& key) {
    quiz::Localization l(key, key);
    return l;
}

class StartupFixture : public ::testing::Test {
protected:
    fs::path root;
    fs::path assets;
    fs::path data;
    // Null until Start() creates it, so RunUntil must not be called before Start.
    std::unique_ptr<engine::testing::Harness> h;
    // The scene the start runs in.
    std::string scene = kMenuScene;

    void SetUp() override {
        std::random_device rd;
        // The random number keeps test processes that run at the same time out of each other's
        // folders.
        root = fs::temp_directory_path() / ("geoquiz_loading_" + std::to_string(rd()));
        assets = root / "assets";
        data = root / "data";
        fs::create_directories(assets / "details" / "settings");
        fs::create_directories(assets / "details" / "localizations");
        fs::create_directories(data);
        engine::DataFolder::SetPath(data.string());
        ASSERT_TRUE(engine::PlayerPrefs::Open((data / "prefs.db").string()));
        // The database file is new with the folder; the wipe makes sure that no key is set when a
        // test begins.
        engine::PlayerPrefs::DeleteAll();
        quiz::GameStartup::SetSavesPath((data / "saves.json").string());
        // The shipped game settings (no subcategories) come from the real assets.
    }

    void TearDown() override {
        // The harness goes first, while the loader, the resource roots and the preferences are
        // still in place for whatever its objects do as they are destroyed.
        h.reset();
        engine::ContentBundle::UnloadAll(true);
        engine::SceneManager::Reset();
        engine::Resources::ResetRoots();
        engine::Resources::ClearCache();
        engine::Prefab::SetLoader(nullptr);
        engine::Prefab::ClearCache();
        engine::PlayerPrefs::Close();
        engine::DataFolder::SetPath("");
        quiz::GameStartup::SetSavesPath("");
        // With an error code, remove_all reports a failure instead of throwing, so a file that
        // can't be deleted doesn't fail the test.
        std::error_code ec;
        engine::FileWriter::Flush();  // no save of this test lands in the next one
        fs::remove_all(root, ec);
    }

    static void WriteFile(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        // Binary mode writes the text byte for byte on every platform. The stream is a temporary
        // that closes at the end of the statement, so the file is complete when the helper
        // returns.
        std::ofstream(file, std::ios::binary) << text;
    }

    void WriteLoading(const quiz::LoadingSettings& s) {
        WriteFile(assets / "details" / "settings" / "Loading.json", engine::json::ToJson(s));
    }
    void WriteContent(const std::string& language, const quiz::LocalizationData& d) {
        WriteFile(assets / "details" / "localizations" / (language + ".json"), engine::json::ToJson(d));
    }
    // Every named category saved at `level`, so it has a current and a previous level.
    void WriteProgress(const std::vector<std::string>& categories, int level) {
        // The save goes to the same saves.json path that SetUp gave to GameStartup, and through
        // SaveManager, so that the start reads it like a save of the game itself.
        quiz::DataToSave save(1000);
        for (const auto& c : categories) {
            quiz::LevelInfo info;
            info.directoryName = c;
            info.currentLevel = level;
            save.levelsInfo.push_back(info);
        }
        ASSERT_TRUE(quiz::SaveManager::EncryptJson(engine::json::ToJson(save), (data / "saves.json").string()));
    }

    // One language, the given categories, nothing remote.
    void WriteLocalWorld(const std::vector<quiz::Category>& categories, std::vector<quiz::Localization> languages = {
                                                                             quiz::Localization()}) {
        quiz::LoadingSettings s;
        // Without a second argument the world has one default-constructed language.
        s.localizations = languages;
        WriteLoading(s);
        quiz::LocalizationData d;
        d.tasksData = categories;
        // Every language gets the same categories, in a content file named after its filename
        // field. The settings and the content files have to agree on that name.
        for (const auto& l : languages) WriteContent(l.filename, d);
    }

    void Start() {
        // The scratch root is listed first and the real assets second: a test overrides just the
        // files it writes, and the rest, such as the game settings, comes from the shipped ones.
        engine::Resources::SetRoots({assets.string(), GEOQUIZ_ASSET_DIR});
        // Both caches could still hold what was loaded under other roots or through another
        // loader, so they are emptied before the scene loads.
        engine::Resources::ClearCache();
        engine::Prefab::ClearCache();
        // The scene text is copied into the loader, so a test that wants another scene must set it
        // before Start(). The one made-up path returns that text, and other paths are read from
        // the shipped assets.
        engine::Prefab::SetLoader([scene = scene](const std::string& path) -> std::optional<std::string> {
            if (path == "scenes/loading_test") return scene;
            auto text = engine::Files::ReadAllText(std::string(GEOQUIZ_ASSET_DIR) + "/" + path + ".json");
            if (!text) return std::nullopt;
            return *text;
        });
        engine::testing::Harness::Options o;
        o.dataDir = data.string();
        h = std::make_unique<engine::testing::Harness>(o);
        // A failed ASSERT leaves only Start(), not the test that called it.
        ASSERT_TRUE(h->ok()) << h->initError();
        engine::SceneManager::SetSceneList({{"_MenuScene", "scenes/loading_test"}});
        h->LoadScene(0);
    }

    quiz::GameController* Controller() const { return quiz::GameController::Instance(); }
    quiz::LoadingManager* Manager() const { return quiz::GameStartup::LoadingManager(); }

    // Frames until done() or a few seconds of wall time; the network runs on
    // real time even though the game clock is stepped by hand.
    bool RunUntil(const std::function<bool()>& done, double seconds = 10) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            h->StepFrames(1);
            // The short sleep hands real time to the network threads; without it the loop would
            // burn through frames while a reply is still on its way.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    quiz::ErrorPopup* OpenErrorPopup() const {
        return engine::GameObject::FindObjectOfType<quiz::ErrorPopup>();
    }
};

}  // namespace loadingtest
