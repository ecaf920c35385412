#pragma once
#include <string>

namespace engine::platform {

// Asset files the platform brings in on first use. The desktop reads every asset
// from disk: nothing is held back. The browser starts with a small package (the
// engine's files, the fonts, the default language, the home screen's pictures);
// the country flags and the other languages stay on the server, and in the
// service worker's cache once seen, until the game first reads one.

// Makes `file` (a path under an asset root, as the resource store resolved it)
// present when the platform holds it back; true when it exists now. Any thread;
// blocks while the file is fetched, which only a first read of it does.
bool FetchAssetFile(const std::string& file);

}  // namespace engine::platform
