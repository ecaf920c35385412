/*
 * Parses the command line and holds the process-wide settings the engine reads back: options, quit
 * flag, frame rate, URL opener, screen size and app identity. Parse only builds a CommandLine or
 * an error message; no setting changes until SetOptions stores the result, which EngineLoop::Init
 * does at the start of a run. The settings sit in function-local statics, built on first use and
 * accessed without a lock. OpenURL checks an address before either the replaced opener or the
 * platform gets it.
 */
#include "engine/core/application.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/platform/links.h"
#include "engine/storage/files.h"

namespace engine {
namespace {
struct AppState {
    bool quitting = false;
    int targetFrameRate = 60;
    std::function<bool(const std::string&)> opener;
    CommandLine options;
    int screenWidth = 540;
    int screenHeight = 960;
};
AppState& S() {
    static AppState s;
    return s;
}
// Accepts the text only if the whole of it is the number: "60" passes, while "60px", " 60", "+60"
// and the empty string fail, as does a value too big for T. An unsigned T also refuses a minus
// sign.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::string CommandLine::Get(const std::string& key, const std::string& fallback) const {
    auto it = extra.find(key);
    return it == extra.end() ? fallback : it->second;
}

// Parse has no branch for --renderer, so it lands in extra like a game option and is read with
// Get("renderer").
const char* CommandLine::Usage() {
    return "[--data-dir DIR] [--headless] [--backend window|software|null]\n"
           "        [--script FILE] [--dump-tree] [--screenshot FILE] [--frames N]\n"
           "        [--size WxH] [--seed N] [--renderer gpu|software] [--key value ...]\n";
}

Result<CommandLine> CommandLine::Parse(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Parse(args);
}

Result<CommandLine> CommandLine::Parse(const std::vector<std::string>& args) {
    using R = Result<CommandLine>;
    CommandLine cl;
    bool backendGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) return R::Fail("unexpected argument '" + arg + "'");
        const std::string name = arg.substr(2);
        // Just a leading "--" marks the next argument as another option, so an unknown option can
        // take a negative number: --offset -5 stores "-5".
        const bool hasNext = i + 1 < args.size() && args[i + 1].compare(0, 2, "--") != 0;
        // Moves i onto the value, so the loop does not read it again as an option.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (name == "headless") {
            cl.headless = true;
        } else if (name == "dump-tree") {
            cl.dumpTree = true;
        } else if (name == "data-dir" || name == "script" || name == "screenshot" || name == "backend" ||
                   name == "frames" || name == "size" || name == "seed") {
            if (!value(v) || v.empty()) return R::Fail("--" + name + " needs a value");
            if (name == "data-dir") {
                cl.dataDir = v;
            } else if (name == "script") {
                cl.script = v;
            } else if (name == "screenshot") {
                cl.screenshot = v;
            } else if (name == "backend") {
                if (v != "window" && v != "software" && v != "null")
                    return R::Fail("--backend must be window, software or null, not '" + v + "'");
                cl.backend = v;
                backendGiven = true;
            } else if (name == "frames") {
                if (!ParseNumber(v, cl.frames) || cl.frames < 0)
                    return R::Fail("--frames needs a whole number of frames, not '" + v + "'");
            } else if (name == "size") {
                // 540x960 splits at index 3 into "540" and "960"; 540x960x2 fails because "960x2"
                // is not wholly a number.
                const auto x = v.find('x');
                if (x == std::string::npos || !ParseNumber(v.substr(0, x), cl.width) ||
                    !ParseNumber(v.substr(x + 1), cl.height) || cl.width <= 0 || cl.height <= 0 ||
                    cl.width > 16384 || cl.height > 16384)
                    return R::Fail("--size needs WIDTHxHEIGHT in pixels, not '" + v + "'");
                cl.sizeGiven = true;
            } else {
                // Zero is a valid seed and differs from no seed, which makes EngineLoop::Init seed
                // from the system clock.
                std::uint32_t seed = 0;
                if (!ParseNumber(v, seed)) return R::Fail("--seed needs a number from 0 to 4294967295, not '" + v + "'");
                cl.seed = seed;
            }
        } else {
            cl.extra[name] = hasNext ? args[++i] : "true";
        }
    }
    // Checked after the loop so that --headless and --backend may come in either order. The
    // default backend is "window", so without the switch to "null" a plain --headless would be
    // refused below.
    if (cl.headless) {
        if (!backendGiven) cl.backend = "null";
        if (cl.backend == "window") return R::Fail("--headless runs without a window: use --backend software or null");
    }
    return R::Ok(std::move(cl));
}

// The flag outlives the run: without the ResetQuit in EngineLoop::Init, a second run in the same
// process would stop before its first frame.
void Application::Quit() { S().quitting = true; }
bool Application::IsQuitting() { return S().quitting; }
void Application::ResetQuit() { S().quitting = false; }

bool Application::IsOpenableURL(const std::string& url) {
    const auto colon = url.find(':');
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::string rest = url.substr(colon + 1);
    if (scheme == "http" || scheme == "https") {
        if (rest.size() <= 2 || rest.compare(0, 2, "//") != 0) return false;
    } else if (scheme != "mailto" || rest.empty()) {
        return false;
    }
    // No spaces or control characters: they are never part of a real address and a
    // leading '-' would read as an option to the opener.
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

bool Application::OpenURL(const std::string& url) {
    if (!IsOpenableURL(url)) {
        Log::Warning("Refused to open '" + url + "': only http, https and mailto addresses open");
        return false;
    }
    auto& opener = S().opener;
    if (opener) return opener(url);
    if (Status st = platform::OpenLink(url); !st) {
        Log::Warning("Could not open " + url + ": " + st.error());
        return false;
    }
    return true;
}

void Application::SetURLOpener(std::function<bool(const std::string&)> opener) { S().opener = std::move(opener); }

int Application::targetFrameRate() { return S().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }

std::string Application::persistentDataPath() { return DataFolder::Path(); }

namespace {
AppIdentity& TheIdentity() {
    static AppIdentity identity;
    return identity;
}
}  // namespace

void Application::SetIdentity(AppIdentity identity) {
    TheIdentity() = std::move(identity);
    // Runs after the new identity is stored, so a call to Identity() from there finds the new
    // asset roots.
    Resources::ResetRoots();
}
const AppIdentity& Application::Identity() { return TheIdentity(); }

const CommandLine& Application::options() { return S().options; }
void Application::SetOptions(CommandLine options) {
    // Must come before the move on the next line, which leaves options.dataDir unspecified.
    DataFolder::SetPath(options.dataDir);
    S().options = std::move(options);
}

int Screen::width() { return S().screenWidth; }
int Screen::height() { return S().screenHeight; }
ScreenOrientation Screen::orientation() {
    // A square surface counts as portrait.
    return S().screenHeight >= S().screenWidth ? ScreenOrientation::Portrait : ScreenOrientation::Landscape;
}
void Screen::SetSize(int width, int height) {
    S().screenWidth = width;
    S().screenHeight = height;
}

}  // namespace engine
