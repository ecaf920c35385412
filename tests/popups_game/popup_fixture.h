#pragma once
// A game scene reduced to what the windows need: a game controller with settings
// and a save store, a root canvas with the coin counter, and the level state of
// one question set directly. Windows are instantiated from their templates,
// hidden, and shown by the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "core/game_controller.h"
#include "engine/core/game_object.h"
#include "core/game_settings.h"
#include "core/records.h"
#include "engine/testing/harness.h"

namespace quiz::testing {

class PopupFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Before the window is first shown: settings are read when it opens.
    GameSettings& Settings() { return *settings_; }

    // A letters question ("peru") or an option question with four wrong answers.
    static Level LettersLevel();
    static Level OptionsLevel();
    // The level state of the question on screen.
    void SetQuestion(const Level& level, std::int32_t completeCoins = 10, LevelInfo hints = {});

    // Instantiates templates/GamePopups/<name> hidden under the canvas; fails the
    // test on any load error.
    engine::GameObject* LoadWindow(const std::string& name);
    void Show(engine::GameObject* window);

    bool Played(const std::string& sound) const;
    engine::GameObject* Child(engine::GameObject* root, const std::string& path) const;
    bool Active(engine::GameObject* root, const std::string& path) const;

    // The screenshot tests draw with the software backend; the rest draw nothing.
    static inline std::string backend = "null";
    static engine::testing::Harness::Options HarnessOptions() {
        engine::testing::Harness::Options o;
        o.backend = backend;
        return o;
    }

    engine::testing::Harness h{HarnessOptions()};
    GameController* gc = nullptr;
    engine::GameObject* canvas = nullptr;
    engine::GameObject* coinBar = nullptr;

private:
    std::filesystem::path dir_;
    std::shared_ptr<GameSettings> settings_;
    engine::GameObject* holder_ = nullptr;
    std::function<engine::Routine(GameController&)> savedStartup_;
};

}  // namespace quiz::testing
