#include "engine/gfx/material.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Material::SetFloat(const std::string& key, float value) {
    floats_[key] = value;
    ++version_;
}

float Material::GetFloat(const std::string& key, float fallback) const {
    auto it = floats_.find(key);
    return it == floats_.end() ? fallback : it->second;
}

void Material::SetTexture(const std::string& key, std::shared_ptr<Texture> texture) {
    textures_[key] = std::move(texture);
    ++version_;
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& key) const {
    auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : it->second;
}

bool Material::HasProperty(const std::string& key) const {
    return floats_.count(key) > 0 || textures_.count(key) > 0;
}

std::uint64_t Material::version() const {
    // A mask texture painted in place changes what the material shows.
    std::uint64_t v = version_;
    for (const auto& [key, tex] : textures_)
        if (tex) v += tex->version() * 31 + tex->id();
    return v;
}

std::shared_ptr<Texture> Material::Process(const std::shared_ptr<Texture>& source) const {
    if (!source || effect_ == MaterialEffect::None) return source;
    const std::uint64_t mv = version();
    if (cache_.result && cache_.sourceId == source->id() && cache_.sourceVersion == source->version() &&
        cache_.materialVersion == mv) {
        return cache_.result;
    }
    std::shared_ptr<Texture> out;
    switch (effect_) {
        case MaterialEffect::Pixelate: {
            const int u = static_cast<int>(GetFloat("_PixelCountU", static_cast<float>(source->width())));
            const int v = static_cast<int>(GetFloat("_PixelCountV", static_cast<float>(source->height())));
            out = Pixelate(*source, u, v);
            break;
        }
        case MaterialEffect::AlphaMask: {
            auto mask = GetTexture("_Alpha");
            out = mask ? ApplyAlphaMask(*source, *mask) : source;
            break;
        }
        case MaterialEffect::None: out = source; break;
    }
    cache_ = {source->id(), source->version(), mv, out};
    return out;
}

std::shared_ptr<Texture> Pixelate(const Texture& source, int cellsU, int cellsV) {
    const int w = source.width(), h = source.height();
    auto out = std::make_shared<Texture>(w, h, TextureFormat::RGBA32);
    out->SetName(source.name());
    if (w == 0 || h == 0) return out;
    cellsU = std::clamp(cellsU, 1, w);
    cellsV = std::clamp(cellsV, 1, h);
    for (int cy = 0; cy < cellsV; ++cy) {
        const int y0 = cy * h / cellsV, y1 = (cy + 1) * h / cellsV;
        for (int cx = 0; cx < cellsU; ++cx) {
            const int x0 = cx * w / cellsU, x1 = (cx + 1) * w / cellsU;
            double r = 0, g = 0, b = 0, a = 0;
            int n = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const Color32 c = source.GetPixel32(x, y);
                    r += c.r;
                    g += c.g;
                    b += c.b;
                    a += c.a;
                    ++n;
                }
            if (n == 0) continue;
            const Color32 avg{static_cast<std::uint8_t>(std::lround(r / n)),
                              static_cast<std::uint8_t>(std::lround(g / n)),
                              static_cast<std::uint8_t>(std::lround(b / n)),
                              static_cast<std::uint8_t>(std::lround(a / n))};
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) out->SetPixel32(x, y, avg);
        }
    }
    return out;
}

std::shared_ptr<Texture> ApplyAlphaMask(const Texture& source, const Texture& mask) {
    const int w = source.width(), h = source.height();
    auto out = std::make_shared<Texture>(w, h, TextureFormat::RGBA32);
    out->SetName(source.name());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Color32 c = source.GetPixel32(x, y);
            const int mx = mask.width() ? x * mask.width() / std::max(1, w) : 0;
            const int my = mask.height() ? y * mask.height() / std::max(1, h) : 0;
            const Color32 m = mask.GetPixel32(mx, my);
            c.a = static_cast<std::uint8_t>(c.a * m.a / 255);
            out->SetPixel32(x, y, c);
        }
    }
    return out;
}

}  // namespace engine
