#pragma once
// A game controller with the shipped settings and the shipped country lists, the
// way the menus leave it before a question opens; shared by the play benches.
#include <memory>
#include <string>

#include "core/game_controller.h"
#include "core/game_settings.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/scene_manager.h"
#include "engine/storage/player_prefs.h"
#include "engine/testing/harness.h"

inline quiz::GameController* InstallBenchGame(engine::testing::Harness& h, const std::string& savesFile,
                                             bool tutorialPrompts = false) {
    engine::Log::SetPrintEnabled(false);
    engine::PlayerPrefs::Close();
    auto prefab = engine::Prefab::Parse(R"({"roots": [{"name": "GC", "components": [{"type": "GameController"}]}]})",
                                        "scenes/bench.json");
    engine::SceneManager::LoadSceneFromPrefab(*prefab, "menu");
    h.StepFrames(2);
    quiz::GameController* gc = quiz::GameController::Instance();
    engine::SceneManager::DontDestroyOnLoad(gc->gameObject());
    auto settings = std::make_shared<quiz::GameSettings>(*quiz::GameSettings::LoadAsset());
    settings->enableEducation = tutorialPrompts;
    settings->isRatePopupNeeded = false;
    settings->googlePlaySaves = false;
    gc->InstallGameSettings(settings);
    gc->CreateSaveManager(savesFile);
    gc->InstallContent({}, {}, {}, {"x", "y", "z", "q", "w", "k", "j", "v"});
    return gc;
}
