#pragma once
// How the game is put together on top of the engine. main() hands the engine
// the game's identity, starts the engine, then installs and starts the game;
// the tests do the same (tests/support/installed_game.cpp).
#include <optional>
#include <string>

#include "core/planned_run.h"
#include "engine/core/application.h"

namespace quiz {

// The game's name, data folder, user agent and asset roots, for the engine.
engine::AppIdentity GameIdentity();

// Hangs the game's subsystems on each other: the game controller's start-up
// pipeline, bundle unloading and next-level preload (loading), and the level
// state's saves reaching the controller (play). Safe to call again.
void InstallGame();

// The app's first moves: the preference store opens in the data folder, a
// keeper saves it when the app pauses or quits, and the menu scene loads (its
// game controller runs the rest of the start-up).
void StartGame();

// "review:Flag:france,Capital:peru" as a run keyed "review" of two questions;
// nothing for malformed text.
std::optional<PlannedRun> ParsePlannedRun(const std::string& text);

}  // namespace quiz
