#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/result.h"

namespace engine {

// The rate-the-app prompt: sends the player to the game's store page in the
// system browser. Only http and https addresses are opened.
class RatePrompt {
public:
    using Opener = std::function<Status(const std::string& url)>;

    // Opens `storeUrl` (logged). Refused (failed status, warning) when it is not a
    // plain http(s) address. In headless runs (SDL_VIDEODRIVER dummy/offscreen, or
    // no display) nothing is launched; the address is only recorded.
    static Status Request(const std::string& storeUrl);

    // Every address Request accepted, in order.
    static const std::vector<std::string>& Requests();
    static void ClearRequests();

    // Replaces what opens the address (tests); an empty function restores the default.
    static void SetOpener(Opener opener);

    // Runs xdg-open with the address as its single argument, without a shell.
    static Status OpenWithSystemBrowser(const std::string& url);

    static bool IsOpenableUrl(const std::string& url);
};

}  // namespace engine
