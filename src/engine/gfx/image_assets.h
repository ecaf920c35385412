#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/sprite.h"

namespace engine {

// Textures and sprites in the resource store: png/jpg files, with an optional
// "<name>.meta.json" beside the picture: {"pivot": [x, y], "border": [l, b, r, t]}.
// Registered at start-up, both as asset types and as prefab field types.
std::shared_ptr<Sprite> DecodeSprite(const std::vector<unsigned char>& bytes, const std::string& file);
// Applies a sidecar's text to a sprite; false (and the sprite untouched) when malformed.
bool ApplySpriteMeta(Sprite& sprite, const std::string& json);
bool RegisterImageAssets();

}  // namespace engine
