#include "engine/platform/main_loop.h"

#include "engine/core/engine_loop.h"

namespace engine::platform {

void RunMainLoop(EngineLoop& loop) { loop.Run(); }
void ReportExit(int) {}

}  // namespace engine::platform
