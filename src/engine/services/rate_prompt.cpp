#include "engine/services/rate_prompt.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/log.h"
#include "engine/platform/links.h"

namespace engine {
namespace {

struct State {
    RatePrompt::Opener opener;
    std::vector<std::string> requests;
};

State& S() {
    static State s;
    return s;
}

bool Headless() {
    if (const char* v = std::getenv("SDL_VIDEODRIVER")) {
        if (std::strcmp(v, "dummy") == 0 || std::strcmp(v, "offscreen") == 0) return true;
    }
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return !(x && *x) && !(w && *w);
}

bool StartsWithNoCase(const std::string& s, const char* prefix) {
    const size_t n = std::strlen(prefix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool RatePrompt::IsOpenableUrl(const std::string& url) {
    size_t hostStart = 0;
    if (StartsWithNoCase(url, "https://")) {
        hostStart = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        hostStart = 7;
    } else {
        return false;
    }
    if (url.size() <= hostStart || url[hostStart] == '/') return false;  // needs a host
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) return false;  // spaces and control characters
    }
    return true;
}

Status RatePrompt::OpenWithSystemBrowser(const std::string& url) { return platform::OpenLink(url); }

Status RatePrompt::Request(const std::string& storeUrl) {
    if (!IsOpenableUrl(storeUrl)) {
        Log::Warning("RatePrompt: refusing to open \"" + storeUrl + "\" (not an http or https address)");
        return Status::Fail("not an http or https address: " + storeUrl);
    }
    Log::Info("RatePrompt: opening store page " + storeUrl);
    auto& s = S();
    s.requests.push_back(storeUrl);
    if (s.opener) return s.opener(storeUrl);
    if (Headless()) return Status::Ok();
    auto status = OpenWithSystemBrowser(storeUrl);
    if (!status) Log::Warning("RatePrompt: " + status.error());
    return status;
}

const std::vector<std::string>& RatePrompt::Requests() { return S().requests; }
void RatePrompt::ClearRequests() { S().requests.clear(); }
void RatePrompt::SetOpener(Opener opener) { S().opener = std::move(opener); }

}  // namespace engine
