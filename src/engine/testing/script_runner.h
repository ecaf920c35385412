#pragma once
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"

namespace engine::testing {

class Harness;

// Automation scripts: one command a line, `#` starts a comment.
//   wait SECONDS
//   wait-for PATH [active|inactive|interactable|text TEXT] [timeout SECONDS]
//   tap PATH [DX DY] | drag PATH DX DY | key NAME | screenshot FILE
//   expect-text PATH TEXT | expect-active PATH | expect-inactive PATH | expect-log TEXT
//   expect-clipboard TEXT (\n a line break)
//   dump-tree | load-scene N | set-pref KEY int|float|string VALUE | quit
//   kill (ends the process at once with kKilledStatus, saving nothing)
// Arguments are split at spaces; "double quotes" keep spaces (\" and \\ inside).
// A free TEXT argument is the rest of the line. wait-for without a condition waits
// for the object to be active; inactive and expect-inactive need the object to
// exist, so a mistyped path never passes.
struct ScriptCommand {
    int line = 0;
    std::string source;  // the line as written, for messages
    std::string name;
    std::vector<std::string> args;
};

class ScriptRunner {
public:
    // The exit status of a run that a script killed (128 + SIGKILL, as a shell reports a kill).
    static constexpr int kKilledStatus = 137;
    explicit ScriptRunner(Harness& harness, std::ostream& out);

    static Result<std::vector<ScriptCommand>> Parse(std::string_view script, const std::string& fileName);
    // The whole script is checked before the first command runs. A failure names
    // the file, the line and what was actually there.
    Status Run(std::string_view script, const std::string& fileName = "script");
    Status RunFile(const std::string& path);

    // How long wait-for waits when the line gives no timeout.
    static constexpr float kDefaultTimeout = 10.f;

private:
    Status Execute(const ScriptCommand& c);
    std::string Describe(std::string_view path) const;

    Harness& harness_;
    std::ostream& out_;
    std::string fileName_;
};

}  // namespace engine::testing
