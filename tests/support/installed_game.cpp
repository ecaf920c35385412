// Every test binary runs with the engine and the game installed the way main()
// installs them (identity, display systems, app/game.cpp), so the tests
// exercise the wiring the game ships. Fixtures that
// need a bare controller clear GameController::Hooks() themselves.
#include "app/game.h"
// The game's static events are inline variables: defined here, before the
// install below, they are constructed before it subscribes to them.
#include "core/planned_run.h"
#include "core/settled_answer.h"
#include "engine/render/display.h"

namespace {
[[maybe_unused]] const bool kGameInstalled = (engine::Application::SetIdentity(quiz::GameIdentity()),
                                                engine::Display::Install(), quiz::InstallGame(), true);
}  // namespace
