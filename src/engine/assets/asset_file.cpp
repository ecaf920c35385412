/*
 * Reads a file into memory in 64 KB chunks, and cuts a path down to its bare file name.
 */
#include "engine/assets/asset_file.h"

#include <cstdio>
#include <memory>

namespace engine {

std::optional<std::vector<unsigned char>> ReadAssetFile(const std::string& file) {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!f) return std::nullopt;
    std::vector<unsigned char> bytes;
    unsigned char buffer[64 * 1024];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f.get())) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    // fread returns 0 at the end and on failure alike; only ferror tells them apart, so a partial
    // read is not returned as a whole file.
    if (std::ferror(f.get())) return std::nullopt;
    return bytes;
}

std::string AssetStem(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    // Only the last extension goes: "a.tar.gz" gives "a.tar". A leading dot is kept, so ".config"
    // stays whole.
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

}  // namespace engine
