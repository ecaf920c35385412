#pragma once
// A game controller with settings, a save store, a few countries and a current
// category, wired as the game ships it (support/game_scene_fixture.h); and a
// small game screen holding the components under test.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/game_settings.h"
#include "content/country_content.h"
#include "core/game_controller.h"
#include "core/records.h"
#include "play/letter.h"
#include "play/letter_field.h"
#include "play/utils.h"
#include "engine/core/event.h"
#include "engine/testing/harness.h"
#include "support/game_scene_fixture.h"

namespace quiz::testing {

class PlayFixture : public GameSceneFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes `key` the current category (its levels get the given answers and
    // wrong-answer counts) and writes "cat_name".
    void SetCategory(const std::string& key, int levelCount = 5, int wrongAnswers = 0);
    // The test screen: canvas ("main_canvas"), coin text ("coinText"), lives with
    // the loss and completion screens, and the level state.
    void LoadGameScreen();
    void SetCoins(int coins);

    // A letter board for `answer` built from the real templates: one field per
    // character that takes one (blanks skipped, special characters pre-filled)
    // and one tile per letter in `tiles` (upper-cased).
    void BuildBoard(const std::string& answer, const std::string& tiles);
    std::string Entry() const;  // the fields' characters, lower case
    std::vector<std::string> SoundsPlayed() const;
    bool Played(const std::string& sound) const;

    std::vector<LevelInfo> saved;  // every record the screen's session saved (OnDataSave)
    LetterFieldList fields;
    LetterList tiles;
    engine::GameObject* board = nullptr;

private:
    engine::Event<const LevelInfo&>::Connection savedConnection_;
};

}  // namespace quiz::testing
