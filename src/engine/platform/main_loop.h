#pragma once

namespace engine {
class EngineLoop;
}

namespace engine::platform {

// Runs frames until quit. Desktop: EngineLoop::Run, which paces the frames
// itself. Browser: one frame per animation frame of the page, so the page's
// event loop (input, presentation, fetches) runs in between; this never returns
// there, the page keeps the program alive.
void RunMainLoop(EngineLoop& loop);

// A one-shot run (script, dump, screenshot) ended with `code`: the browser
// build copies the data folder out first and hands the code to the page.
void ReportExit(int code);

// Ends the program at once, as the system ends a killed app: no quit callbacks,
// no saves, no background write waited for. In the browser the page keeps the
// data folder as it stands, the copies it would have made between frames.
[[noreturn]] void KillNow(int code);

}  // namespace engine::platform
