/*
 * Runs the loop's own frames on the calling thread; KillNow skips atexit handlers and static
 * destructors.
 */
#include "engine/platform/main_loop.h"

#include <cstdlib>

#include "engine/core/engine_loop.h"

namespace engine::platform {

void RunMainLoop(EngineLoop& loop) { loop.Run(); }
void ReportExit(int) {}
void KillNow(int code) { std::_Exit(code); }

}  // namespace engine::platform
