#pragma once
// The game as it ships, short of the start-up pipeline: the hooks main() installs
// (InstallGame) stay in place, the controller lives in a scene of its own, and
// level saves reach saves.json through the start-up's own save route. A test
// installs settings and content directly and sets the current category itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "content/country_content.h"
#include "core/game_controller.h"
#include "core/game_settings.h"
#include "engine/core/routine.h"
#include "engine/testing/harness.h"

namespace quiz::testing {

class GameSceneFixture : public ::testing::Test {
protected:
    explicit GameSceneFixture(engine::testing::Harness::Options options = {}) : h(std::move(options)) {}

    // Opens a clean save folder named after `folder`, starts the controller with
    // `settings` (kept across scene loads when `keepController`), installs the
    // countries read through `content` and wires the save route.
    void StartGame(const std::string& folder, std::shared_ptr<GameSettings> gameSettings,
                   const ContentTextLoader& content, bool keepController);
    void TearDown() override;

    engine::testing::Harness h;
    std::filesystem::path dir;
    GameController* gc = nullptr;
    std::shared_ptr<GameSettings> settings;
    CountryContent countries;

private:
    std::function<engine::Routine(GameController&)> savedStartup_;
};

}  // namespace quiz::testing
