/*
 * Holds named floats and textures and runs a source picture through the chosen effect. Process
 * first compares the source's id and version and the material's version with its single cached
 * result; on a miss it calls Pixelate or ApplyAlphaMask, which write a new RGBA32 texture and
 * leave the source alone. The setters must bump version_, or Process would go on returning the old
 * picture.
 */
#include "engine/gfx/material.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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
    // Looks for the key only, so a texture set to null still counts as present.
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
    // Hands back the caller's own texture, not a copy, so painting on the result would paint the
    // source.
    if (!source || effect_ == MaterialEffect::None) return source;
    const std::uint64_t mv = version();
    if (cache_.result && cache_.sourceId == source->id() && cache_.sourceVersion == source->version() &&
        cache_.materialVersion == mv) {
        return cache_.result;
    }
    std::shared_ptr<Texture> out;
    switch (effect_) {
        case MaterialEffect::Pixelate: {
            // A property that isn't set falls back to the full width, which leaves that axis
            // unpixelated. Fractions are cut off: 12.9 means 12 cells.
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
    // One entry only: a material that alternates between two sources recomputes on each call. The
    // entry also keeps the result alive until it is replaced.
    cache_ = {source->id(), source->version(), mv, out};
    return out;
}

// Both effects read and write the pixel buffers directly (rows top-down, see
// Texture): they run again whenever the picture or the mask changes, which is
// every frame of a pixel animation or of a scraping stroke.
std::shared_ptr<Texture> Pixelate(const Texture& source, int cellsU, int cellsV) {
    const int w = source.width(), h = source.height();
    auto out = std::make_shared<Texture>(w, h, TextureFormat::RGBA32);
    out->SetName(source.name());
    // Has to come before the clamps, whose upper bound must not fall below 1.
    if (w == 0 || h == 0) return out;
    cellsU = std::clamp(cellsU, 1, w);
    cellsV = std::clamp(cellsV, 1, h);
    const int bpp = source.BytesPerPixel();
    const unsigned char* src = source.RawData().data();
    unsigned char* dst = out->MutableRawData().data();
    // Cells count y from the bottom but rows are stored from the top: with h 4, y 0 is row 3.
    const auto row = [h](int y) { return static_cast<std::size_t>(h - 1 - y); };
    for (int cy = 0; cy < cellsV; ++cy) {
        // A cell ends where the next begins, so uneven sizes leave no gap: 10 rows in 3 cells
        // split into 0-3, 3-6 and 6-10.
        const int y0 = cy * h / cellsV, y1 = (cy + 1) * h / cellsV;
        for (int cx = 0; cx < cellsU; ++cx) {
            const int x0 = cx * w / cellsU, x1 = (cx + 1) * w / cellsU;
            std::uint64_t r = 0, g = 0, b = 0, a = 0;
            const int n = (y1 - y0) * (x1 - x0);
            if (n <= 0) continue;
            for (int y = y0; y < y1; ++y) {
                const unsigned char* p = src + (row(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x0)) * bpp;
                for (int x = x0; x < x1; ++x, p += bpp) {
                    r += p[0];
                    g += p[1];
                    b += p[2];
                    // Pixels without an alpha channel count as opaque. Colours are summed without
                    // weighting by alpha, so transparent pixels still tint their cell.
                    a += bpp == 4 ? p[3] : 255;
                }
            }
            const auto avg = [n](std::uint64_t sum) {
                // Rounds to nearest instead of cutting off, so an average of 1.5 becomes 2.
                return static_cast<unsigned char>(std::lround(static_cast<double>(sum) / n));
            };
            const unsigned char c[4] = {avg(r), avg(g), avg(b), avg(a)};
            for (int y = y0; y < y1; ++y) {
                unsigned char* q = dst + (row(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x0)) * 4;
                for (int x = x0; x < x1; ++x, q += 4) std::memcpy(q, c, 4);
            }
        }
    }
    return out;
}

std::shared_ptr<Texture> ApplyAlphaMask(const Texture& source, const Texture& mask) {
    const int w = source.width(), h = source.height();
    auto out = std::make_shared<Texture>(w, h, TextureFormat::RGBA32);
    out->SetName(source.name());
    if (w == 0 || h == 0) return out;
    const int bpp = source.BytesPerPixel(), mbpp = mask.BytesPerPixel();
    const int mw = mask.width(), mh = mask.height();
    const unsigned char* src = source.RawData().data();
    const unsigned char* msk = mask.RawData().data();
    unsigned char* dst = out->MutableRawData().data();
    for (int y = 0; y < h; ++y) {
        // Rows are stored top-down in all three buffers.
        const std::size_t srow = static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w);
        // Picks one mask row without blending: row 5 of 8 over a mask 4 high reads 5 * 4 / 8 = 2.
        // An empty mask leaves 0 here, and its buffer is never read.
        const int my = mh ? std::min(mh - 1, y * mh / h) : 0;
        const std::size_t mrow = static_cast<std::size_t>(mh ? mh - 1 - my : 0) * static_cast<std::size_t>(mw);
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = src + (srow + static_cast<std::size_t>(x)) * bpp;
            unsigned char* q = dst + (srow + static_cast<std::size_t>(x)) * 4;
            // At equal widths the column maps to itself, which saves a division per pixel.
            const int mx = mw ? (mw == w ? x : std::min(mw - 1, x * mw / w)) : 0;
            // A mask that is empty or has no alpha channel gives 255, which leaves the source's
            // alpha as it was.
            const int ma = mw && mh ? (mbpp == 4 ? msk[(mrow + static_cast<std::size_t>(mx)) * 4 + 3] : 255) : 255;
            q[0] = p[0];
            q[1] = p[1];
            q[2] = p[2];
            // Integer maths that rounds down: 200 under a mask of 128 gives 100, while 255 under
            // 255 stays exactly 255.
            q[3] = static_cast<unsigned char>((bpp == 4 ? p[3] : 255) * ma / 255);
        }
    }
    return out;
}

}  // namespace engine
