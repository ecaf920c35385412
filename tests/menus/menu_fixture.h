#pragma once
// The real menu scene over a game controller that has settings, a save store and
// a few categories installed directly (no start-up pipeline), with prefs in memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/game_settings.h"
#include "core/game_controller.h"
#include "engine/testing/harness.h"

namespace quiz::testing {

class MenuFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Categories "<region>_<mode>" for the given regions and all four modes, with
    // `levels` levels each.
    static std::vector<Category> Content(const std::vector<std::string>& regions, int levels = 3);
    // Loads the menu scene and makes the controller's data ready.
    void LoadMenu(std::vector<Category> content = Content({"europe", "asia", "sa"}));
    std::vector<std::string> SoundsPlayed() const;
    std::string Star(const std::string& path) const { return h.Text(path); }

    engine::testing::Harness h;
    std::filesystem::path dir;
    GameController* gc = nullptr;
    std::shared_ptr<GameSettings> settings;
    bool ready = true;
    // Applied to the settings before the menu sees them.
    std::function<void(GameSettings&)> configure;
};

}  // namespace quiz::testing
