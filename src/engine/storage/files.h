#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"

namespace engine {

// Whole-file helpers. Failures come back as results naming the path and the reason.
class Files {
public:
    static bool Exists(const std::string& path);  // a regular file
    static Result<std::vector<unsigned char>> ReadAllBytes(const std::string& path);
    static Result<std::string> ReadAllText(const std::string& path);
    // Plain truncate-and-write; a crash midway can leave a partial file.
    static Status WriteAllText(const std::string& path, std::string_view text);
    // For files that hold progress: writes a temporary file in the same folder,
    // flushes it to disk and renames it over the target, so readers see either the
    // old content or the new one, never a mix.
    static Status WriteAtomic(const std::string& path, std::string_view text);
    // Deleting a file that does not exist succeeds.
    static Status Delete(const std::string& path);
    static Status CreateDirectories(const std::string& path);
    // Full paths of the regular files directly inside dir, sorted; empty if dir is missing.
    static std::vector<std::string> ListFiles(const std::string& dir);
};

// The folder where the game keeps progress between runs.
class DataFolder {
public:
    // The folder set with SetPath (--data-dir), else the app identity's data
    // folder variable, else $XDG_DATA_HOME/<data folder name>, else
    // ~/.local/share/<data folder name>. Created on first use.
    static std::string Path();
    // An empty path goes back to the environment lookup.
    static void SetPath(std::string path);
    // relative joined under Path(), e.g. Combine("saves.json").
    static std::string Combine(std::string_view relative);
};

}  // namespace engine
