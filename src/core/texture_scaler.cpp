/*
 * Resizes a texture by copying its pixels out, computing a new array and putting that back at the
 * new size. Both public methods go through Scale, which works out the step between source pixels
 * and lets ScaleRows fill the rows, either blending four neighbours or taking a single pixel.
 */
#include "core/texture_scaler.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace quiz {

namespace {

// Borrows both arrays from Scale, which must keep them alive while ScaleRows runs.
struct ScaleJob {
    const std::vector<engine::Color32>* src = nullptr;
    std::vector<engine::Color32>* dst = nullptr;
    int srcW = 0, srcH = 0, dstW = 0;
    float ratioX = 0, ratioY = 0;
    bool bilinear = false;
};

// For t from 0 to 1 the result stays between the two values and so fits a byte: 200 towards 100 at
// 0.25 gives 175.
engine::Color32 Lerp(engine::Color32 a, engine::Color32 b, float t) {
    auto mix = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(std::lround(x + (static_cast<float>(y) - x) * t));
    };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

// Rows [from, to) of the destination; pixel arrays are row-major from the bottom row.
void ScaleRows(const ScaleJob& job, int from, int to) {
    const auto& src = *job.src;
    auto& dst = *job.dst;
    for (int y = from; y < to; ++y) {
        if (job.bilinear) {
            const float fy = y * job.ratioY;
            // From 4 rows to 7 the ratio is 3/6 = 0.5, so row 3 lies at 1.5: halfway between
            // source rows 1 and 2. The clamps keep rounding inside the picture and let the last
            // row blend with itself.
            const int y0 = std::min(static_cast<int>(fy), job.srcH - 1);
            const int y1 = std::min(y0 + 1, job.srcH - 1);
            const float ty = fy - static_cast<float>(y0);
            for (int x = 0; x < job.dstW; ++x) {
                const float fx = x * job.ratioX;
                const int x0 = std::min(static_cast<int>(fx), job.srcW - 1);
                const int x1 = std::min(x0 + 1, job.srcW - 1);
                const float tx = fx - static_cast<float>(x0);
                const engine::Color32 bottom = Lerp(src[y0 * job.srcW + x0], src[y0 * job.srcW + x1], tx);
                const engine::Color32 top = Lerp(src[y1 * job.srcW + x0], src[y1 * job.srcW + x1], tx);
                dst[y * job.dstW + x] = Lerp(bottom, top, ty);
            }
        } else {
            // From 4 rows to 8 the ratio is 0.5, so row 5 takes source row 2.
            const int sy = std::min(static_cast<int>(job.ratioY * y), job.srcH - 1);
            for (int x = 0; x < job.dstW; ++x) {
                const int sx = std::min(static_cast<int>(job.ratioX * x), job.srcW - 1);
                dst[y * job.dstW + x] = src[sy * job.srcW + sx];
            }
        }
    }
}

void Scale(engine::Texture& tex, int newWidth, int newHeight, bool bilinear) {
    // An impossible size leaves the texture as it was.
    if (newWidth <= 0 || newHeight <= 0) return;
    // A copy, because Reinitialize below changes the texture these pixels come from.
    const std::vector<engine::Color32> src = tex.GetPixels32();
    // Widened before multiplying, so a large area does not overflow int.
    std::vector<engine::Color32> dst(static_cast<size_t>(newWidth) * newHeight);
    ScaleJob job;
    job.src = &src;
    job.dst = &dst;
    job.srcW = tex.width();
    job.srcH = tex.height();
    job.dstW = newWidth;
    job.bilinear = bilinear;
    // An empty source would clamp to index -1, so its rows are not scaled. In the bilinear ratios,
    // max(1, …) avoids dividing by zero when the new side is one pixel, which then samples
    // position 0.
    if (job.srcW > 0 && job.srcH > 0) {
        // Bilinear maps the corners onto the corners; point sampling steps evenly.
        job.ratioX = bilinear ? static_cast<float>(job.srcW - 1) / std::max(1, newWidth - 1)
                              : static_cast<float>(job.srcW) / newWidth;
        job.ratioY = bilinear ? static_cast<float>(job.srcH - 1) / std::max(1, newHeight - 1)
                              : static_cast<float>(job.srcH) / newHeight;
        ScaleRows(job, 0, newHeight);
    }
    // The new size has to be set before the pixels, since dst is laid out for it.
    tex.Reinitialize(newWidth, newHeight);
    tex.SetPixels32(dst);
    tex.Apply();
}

}  // namespace

void TextureScaler::Point(engine::Texture& tex, int newWidth, int newHeight) { Scale(tex, newWidth, newHeight, false); }

void TextureScaler::Bilinear(engine::Texture& tex, int newWidth, int newHeight) {
    Scale(tex, newWidth, newHeight, true);
}


}  // namespace quiz
