#include "engine/platform/asset_fetch.h"

namespace engine::platform {

// Every asset is on disk: a file that is not there does not exist.
bool FetchAssetFile(const std::string&) { return false; }

}  // namespace engine::platform
