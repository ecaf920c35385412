#include "engine/platform/asset_fetch.h"

#include <emscripten.h>

namespace engine::platform {

// The page (web/index.html) knows which files the build left out of the start
// package and fetches one into the memory file system on request. The file
// system belongs to the main thread, so a worker's request runs there too.
bool FetchAssetFile(const std::string& file) {
    return MAIN_THREAD_EM_ASM_INT({ return Module.geoquizAssets ? Module.geoquizAssets.fetchNow(UTF8ToString($0)) : 0; },
                                  file.c_str()) != 0;
}

}  // namespace engine::platform
