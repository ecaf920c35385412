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

}  // namespace engine::platform
