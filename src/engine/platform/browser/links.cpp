#include "engine/platform/links.h"

#include <emscripten.h>

namespace engine::platform {

// A new tab; a pop-up blocker may refuse it outside a tap, which the page cannot see.
Status OpenLink(const std::string& url) {
    MAIN_THREAD_EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
    return Status::Ok();
}

}  // namespace engine::platform
