/*
 * Decodes picture bytes into textures and sprites and registers the decoders with the resource
 * store and the prefab fields during static initialisation. A sprite is built from its decoded
 * texture, named after the file, then given the pivot and border from its sidecar. A picture that
 * fails to decode yields null, while a malformed sidecar costs only a warning.
 */
#include "engine/gfx/image_assets.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/assets/resources.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"

namespace engine {

bool ApplySpriteMeta(Sprite& sprite, const std::string& json) {
    // The false turns exceptions off, so broken text comes back as a discarded value.
    auto j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    // Start from the sprite's current values so a missing key keeps its setting. Both are written
    // back only after every check has passed.
    Vec2 pivot = sprite.pivot();
    SpriteBorder border = sprite.border();
    if (auto it = j.find("pivot"); it != j.end()) {
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) return false;
        pivot = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    }
    if (auto it = j.find("border"); it != j.end()) {
        if (!it->is_array() || it->size() != 4) return false;
        for (const auto& v : *it)
            if (!v.is_number() || v.get<float>() < 0) return false;
        border = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>()};
        const Rect r = sprite.rect();
        // Borders that overlap would turn the middle inside out.
        if (border.left + border.right > r.width || border.bottom + border.top > r.height) return false;
    }
    sprite.SetPivot(pivot);
    sprite.SetBorder(border);
    return true;
}

std::shared_ptr<Sprite> DecodeSprite(const std::vector<unsigned char>& bytes, const std::string& file) {
    auto tex = Texture::Decode(bytes, file);
    if (!tex) return nullptr;
    auto sprite = Sprite::FromTexture(*tex);
    const std::filesystem::path p(file);
    sprite->SetName(p.stem().string());
    std::filesystem::path meta = p;
    // For "ui/box.png" the sprite is named "box" and the sidecar is "ui/box.meta.json".
    meta.replace_extension(".meta.json");
    std::error_code ec;
    // With the error code, a failed lookup counts as no sidecar instead of throwing.
    if (std::filesystem::is_regular_file(meta, ec)) {
        std::ifstream in(meta);
        std::stringstream ss;
        ss << in.rdbuf();
        if (!ApplySpriteMeta(*sprite, ss.str())) Log::Warning("Ignoring malformed sprite settings " + meta.string());
    }
    return sprite;
}

bool RegisterImageAssets() {
    const std::vector<std::string> ext = {"png", "jpg", "jpeg"};
    Resources::RegisterType<Texture>(
        ext,
        [](const std::vector<unsigned char>& bytes, const std::string& file) -> std::shared_ptr<Texture> {
            auto t = Texture::Decode(bytes, file);
            return t ? *t : nullptr;
        },
        DecodeThread::AnyThread);
    Resources::RegisterType<Sprite>(ext, DecodeSprite, DecodeThread::AnyThread);
    Fields::RegisterResourceType<Texture>([](const std::string& path) { return Resources::Load<Texture>(path); });
    Fields::RegisterResourceType<Sprite>([](const std::string& path) { return Resources::Load<Sprite>(path); });
    return true;
}

// Exists for the side effect of its initialiser, which runs only if this object file is linked
// into the program.
[[maybe_unused]] static const bool kImageAssetsRegistered = RegisterImageAssets();

}  // namespace engine
