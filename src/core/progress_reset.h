#pragma once
// The four ways a player (or a developer build) wipes progress. The game
// controller and its save store survive scene loads, so a wipe that does not
// Reload keeps the record in memory, which the next save writes back.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"

namespace engine {
class Button;
}

namespace quiz {

struct ProgressReset {
    // Deletes saves.json and every preference but the player's settings and
    // purchases (language, theme, sound, privacy answers), then restarts start-up.
    static void ResetScene();
    // Restarts the current category and loads the game scene again.
    static void ResetDirectory();
    // saves.json and the same preferences as ResetScene go, then the menu scene loads.
    static void DeleteAll();
    // The home screen's clear: only saves.json goes.
    static void ClearSavedData();
};

// A developer button: Subscribe(0) wires it to ResetScene, Subscribe(1) to
// ResetDirectory, anything else to nothing.
class DebugButton : public engine::Component {
public:
    static void Describe(engine::Fields& f);
    void Subscribe(std::int32_t scene);

private:
    engine::Button* Target();
    std::int32_t subscribedScene_ = -1;
    std::uint64_t listener_ = 0;
};

}  // namespace quiz
