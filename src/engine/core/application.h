#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/result.h"

namespace engine {

// The parsed command line:
//   <app> [--data-dir DIR] [--headless] [--backend window|software|null]
//           [--script FILE] [--dump-tree] [--screenshot FILE] [--frames N]
//           [--size WxH] [--seed N] [--key value ...]
// Options the engine does not know (--category europe_Flag) are kept in `extra`
// for the game; one given without a value reads as "true".
struct CommandLine {
    std::string dataDir;
    bool headless = false;
    std::string backend = "window";  // "null" when --headless and no --backend
    std::string script;
    bool dumpTree = false;
    std::string screenshot;
    int frames = 0;  // stop after this many frames; 0 runs until quit
    int width = 540;  // a portrait window at half the canvas reference size
    int height = 960;
    std::optional<std::uint32_t> seed;
    std::map<std::string, std::string> extra;

    std::string Get(const std::string& key, const std::string& fallback = "") const;
    bool Has(const std::string& key) const { return extra.count(key) != 0; }

    static Result<CommandLine> Parse(const std::vector<std::string>& args);  // without argv[0]
    static Result<CommandLine> Parse(int argc, char** argv);
    // The options, for the app's usage line ("usage: <app> " + Usage()).
    static const char* Usage();
};

enum class ScreenOrientation { Portrait, Landscape };

// Who the engine runs for: the app hands it over before the engine starts. The
// engine names nothing of its own (an unset identity opens an untitled window,
// keeps data under ~/.local/share/app and finds no assets).
struct AppIdentity {
    std::string title;           // the window title
    std::string dataFolderName;  // under $XDG_DATA_HOME or ~/.local/share
    std::string userAgent;       // sent with every web request
    std::vector<std::string> assetRoots;  // searched in order
    // Environment variables that override the data folder and the asset roots
    // (a ':'-separated list); empty names are not looked up.
    std::string dataDirVariable;
    std::string assetRootsVariable;
};

class Application {
public:
    // Sets the identity (also resets the asset roots to its own).
    static void SetIdentity(AppIdentity identity);
    static const AppIdentity& Identity();

    // Ends the run after the current frame (components get OnApplicationQuit).
    static void Quit();
    static bool IsQuitting();
    static void ResetQuit();  // a new run in the same process (tests)

    // Opens a web or mail address in the system's browser or mail program. Only
    // http, https and mailto addresses are passed on, and never through a shell.
    static bool OpenURL(const std::string& url);
    static bool IsOpenableURL(const std::string& url);
    // Tests replace the system opener; nullptr puts xdg-open back.
    static void SetURLOpener(std::function<bool(const std::string& url)> opener);

    // Frames per second the loop paces itself to; 0 or less runs unpaced.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    static const char* platform() { return "Linux"; }
    // Where saves and preferences live (--data-dir, the identity's data-folder
    // variable, or the identity's folder under the XDG data folder).
    static std::string persistentDataPath();

    static const CommandLine& options();
    static void SetOptions(CommandLine options);
};

// The window (or off-screen surface) size in pixels, set by the display backend.
class Screen {
public:
    static int width();
    static int height();
    static ScreenOrientation orientation();  // portrait when taller than wide
    static void SetSize(int width, int height);
};


}  // namespace engine
