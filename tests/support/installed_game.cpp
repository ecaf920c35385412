// Every test binary runs with the game installed the way main() installs it
// (app/game.cpp), so the tests exercise the wiring the game ships. Fixtures that
// need a bare controller clear GameController::Hooks() themselves.
#include "app/game.h"

namespace {
[[maybe_unused]] const bool kGameInstalled = (engine::Application::SetIdentity(quiz::GameIdentity()),
                                                quiz::InstallGame(), true);
}  // namespace
