#pragma once
// How the game is put together on top of the engine. main() calls these in
// order once the engine is up; the tests call them the same way.
namespace quiz {

// Hangs the game's subsystems on each other: the game controller's start-up
// pipeline, bundle unloading and next-level preload (loading), and the level
// state's saves reaching the controller (play). Safe to call again.
void InstallGame();

// The app's first moves: the preference store opens in the data folder, a
// keeper saves it when the app pauses or quits, and the menu scene loads (its
// game controller runs the rest of the start-up).
void StartGame();

}  // namespace quiz
