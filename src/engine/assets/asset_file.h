#pragma once
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Whole-file read for the asset loaders; nullopt when the file cannot be opened or
// read. Safe on any thread (no logging).
std::optional<std::vector<unsigned char>> ReadAssetFile(const std::string& file);

// "a/b/name.ext" -> "name".
std::string AssetStem(const std::string& path);

}  // namespace engine
