#pragma once
// The real game scene on small content, wired as the game ships it
// (support/game_scene_fixture.h): the shipped settings, a few countries per
// region with their names, and a current category set directly.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/country_content.h"
#include "content/level_data.h"
#include "core/game_controller.h"
#include "core/game_settings.h"
#include "engine/testing/harness.h"
#include "support/game_scene_fixture.h"

namespace engine {
class GameObject;
}

namespace quiz::testing {

class SceneFixture : public GameSceneFixture {
  protected:
    SceneFixture() : GameSceneFixture(HarnessOptions()) {}
    void SetUp() override;
    void TearDown() override;

    // Makes `key` the current category with one level per question of its
    // queue (option levels, or letter levels for "_Letters"), writes "cat_name".
    void SetCategory(const std::string& key, int levelCount = 8);
    // Loads scene 1 and runs until the question is playable (or `seconds` pass).
    void OpenGame(float seconds = 1.5f);
    void SetCoins(int coins);

    // The answer buttons on screen, in box order.
    std::vector<engine::GameObject*> ShownAnswers() const;
    std::string Label(const engine::GameObject* button) const;
    engine::GameObject* RightAnswer() const;
    engine::GameObject* WrongAnswer(int k = 0) const;
    // A tap on the object, through the input layer when it is there.
    void Tap(engine::GameObject* target);
    bool AnimFlag(const engine::GameObject* o, const std::string& flag) const;
    std::vector<std::string> SoundsPlayed() const;
    std::string StoredQueueText() const;
    // The balance saves.json holds, read back as a new start would.
    std::int32_t CoinsInFile() const;

    // Screenshot suites switch to the software backend (phone aspect).
    static inline std::string backend = "null";
    static engine::testing::Harness::Options HarnessOptions() {
        engine::testing::Harness::Options o;
        o.backend = backend;
        o.width = 540;
        o.height = 960;
        return o;
    }
    std::string category;
};

// The translated display names the fixture installs (identifier -> name).
std::string DisplayName(const std::string& id);

}  // namespace quiz::testing
