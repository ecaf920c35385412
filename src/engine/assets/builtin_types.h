#pragma once
#include <vector>

#include "engine/assets/resources.h"

namespace engine {

// The asset types every resource store knows from the start (text files, audio clips).
std::vector<detail::AssetType> BuiltinAssetTypes();

}  // namespace engine
