#include "engine/assets/text_asset.h"

namespace engine {

TextAsset::TextAsset(std::string name, std::vector<unsigned char> bytes)
    : name_(std::move(name)), bytes_(std::move(bytes)) {
    size_t skip = 0;
    // Editors on other systems like to start UTF-8 files with a byte-order mark.
    if (bytes_.size() >= 3 && bytes_[0] == 0xEF && bytes_[1] == 0xBB && bytes_[2] == 0xBF) skip = 3;
    text_.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(skip), bytes_.end());
}

}  // namespace engine

#include "engine/assets/resources.h"
#include "engine/core/fields.h"

namespace engine {
namespace {
// Component fields may name a text asset by its resource path.
[[maybe_unused]] const bool textFieldsRegistered = [] {
    Fields::RegisterResourceType<TextAsset>([](const std::string& path) { return Resources::Load<TextAsset>(path); });
    return true;
}();
}  // namespace
}  // namespace engine
