#pragma once
// The real pairs board (templates/Pairs/Board) in a scene of a given name, with
// pictures or text pairs handed in before the game starts, prefs in memory.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/testing/harness.h"
#include "pairs/pairs_game_controller.h"

namespace quiz::testing {

class PairsFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Pictures named "P1" ... "Pn", unshuffled, and the game started.
    void StartWithPictures(int n, const std::string& scene = "PairsTest",
                           bool matchImageToName = true);
    void StartWithTexts(std::vector<std::string> texts, const std::string& scene = "PairsTest");
    // Loads the board and leaves the controller unstarted.
    void LoadBoard(const std::string& scene);
    void Begin();

    std::vector<engine::GameObject*> Cards() const { return game->Cards(); }
    std::vector<engine::GameObject*> CardsNamed(const std::string& name) const;
    // The distinct card names on the table, and the texts the cards carry.
    std::set<std::string> PairNames() const;
    std::multiset<std::string> CardTexts() const;
    static std::string CardText(const engine::GameObject* card);
    static bool ShowsPicture(const engine::GameObject* card);
    // A tap on the card where a player would touch it.
    void Tap(engine::GameObject* card);
    // Taps both cards of every pair and waits for the next level (or the end).
    void ClearLevel();
    int UsableCards() const;
    int SoundsNamed(const std::string& clip) const;

    // Suites that look at the pixels switch to the software backend (phone size).
    static inline std::string backend = "null";
    static engine::testing::Harness::Options HarnessOptions() {
        engine::testing::Harness::Options o;
        o.backend = backend;
        o.width = 540;
        o.height = 960;
        return o;
    }
    engine::testing::Harness h{HarnessOptions()};
    PairsGameController* game = nullptr;
};

}  // namespace quiz::testing
