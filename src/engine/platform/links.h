#pragma once
#include <string>

#include "engine/core/result.h"

namespace engine::platform {

// Hands an address (already checked to be http, https or mailto) to what the
// platform opens links with: xdg-open on the desktop, a new tab in the browser.
// Never waits for it.
Status OpenLink(const std::string& url);

}  // namespace engine::platform
