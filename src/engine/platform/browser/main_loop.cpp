#include "engine/platform/main_loop.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>

#include "engine/core/application.h"
#include "engine/core/engine_loop.h"
#include "engine/platform/storage_sync.h"
#include "engine/storage/file_writer.h"

namespace engine::platform {
namespace {

EngineLoop* g_loop = nullptr;
bool g_settled = false;
bool g_framed = false;
bool g_changed = false;   // the last frame had activity
double g_shownAt = 0;     // when the browser gave back the frame after the last change: that change was shown


void OneFrame() {
    if (!g_loop->initialized() || Application::IsQuitting()) {
        g_loop->Shutdown();
        StorageChanged();
        emscripten_cancel_main_loop();
        return;
    }
    if (g_changed) g_shownAt = emscripten_get_now();
    g_loop->Frame();
    g_loop->CountActivity();
    g_changed = g_loop->quietFrames() == 0;
    if (!g_framed) {
        g_framed = true;
        EM_ASM({ if (Module.geoquizMark) Module.geoquizMark('firstFrame'); });
    }
    // Loading over and nothing on screen changing: the first screen is usable,
    // since its last change was shown. The page learns how long ago, for its
    // load-time figures (frames run slower than 60 a second while loading).
    if (!g_settled && g_loop->quietFrames() >= EngineLoop::kQuietFrames) {
        g_settled = true;
        EM_ASM({ if (Module.geoquizSettled) Module.geoquizSettled($0); }, emscripten_get_now() - g_shownAt);
    }
}

// A hidden page may never come back (the tab closed, the phone reclaimed it):
// the game pauses, which saves what it holds back, queued writes land, and the
// data folder is copied out. pagehide covers closing on browsers that skip the
// visibility change.
void PageHidden() {
    EngineLoop::SendApplicationPause(true);
    (void)FileWriter::Flush();
    StorageChanged();
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (e->hidden) {
        PageHidden();
    } else {
        EngineLoop::SendApplicationPause(false);
    }
    return EM_FALSE;
}

}  // namespace
}  // namespace engine::platform

extern "C" EMSCRIPTEN_KEEPALIVE void geoquiz_page_hidden() { engine::platform::PageHidden(); }

namespace engine::platform {

void RunMainLoop(EngineLoop& loop) {
    g_loop = &loop;
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, &OnVisibility);
    EM_ASM({ addEventListener('pagehide', function() { _geoquiz_page_hidden(); }); });
    // The page calls us once per animation frame; simulate_infinite_loop keeps
    // main()'s stack (and the loop object) alive instead of returning.
    emscripten_set_main_loop(&OneFrame, 0, 1);
}

void ReportExit(int code) {
    (void)FileWriter::Flush();
    StorageChanged();
    MAIN_THREAD_EM_ASM({ if (Module.geoquizExit) Module.geoquizExit($0); }, code);
}

void KillNow(int code) {
    MAIN_THREAD_EM_ASM({ if (Module.geoquizExit) Module.geoquizExit($0); }, code);
    emscripten_force_exit(code);
    std::abort();
}

}  // namespace engine::platform
