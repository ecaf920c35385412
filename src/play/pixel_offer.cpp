/*
 * Judges whether pixelating a picture changes it enough to sell the reveal. WorthOffering finds
 * the texture and the first cell count, RevealsSomething compares the measured difference with the
 * threshold and remembers the verdict, and PixelationDifference does the pixel work.
 */
#include "play/pixel_offer.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

#include "core/game_controller.h"
#include "engine/gfx/material.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/texture.h"
#include "engine/ui/image.h"

namespace quiz {

// Gives 0 for identical pictures and 1 for the greatest possible difference; a gap of 51 in every
// colour channel gives 0.2. An empty picture counts as 0, so it is not worth a reveal.
double PixelOffer::PixelationDifference(const engine::Texture& picture, std::int32_t cells) {
    const int w = picture.width(), h = picture.height();
    if (w <= 0 || h <= 0) return 0;
    const auto pixelated = engine::Pixelate(picture, cells, cells);
    const int bpp = picture.BytesPerPixel();
    const unsigned char* a = picture.RawData().data();
    const unsigned char* b = pixelated->RawData().data();
    std::uint64_t sum = 0;
    const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    // The two buffers advance by their own pixel sizes, the source by bpp and the pixelated copy
    // by 4. Alpha is left out of the sum.
    for (std::size_t i = 0; i < n; ++i, a += bpp, b += 4)
        for (int c = 0; c < 3; ++c) sum += static_cast<std::uint64_t>(std::abs(int{a[c]} - int{b[c]}));
    return static_cast<double>(sum) / (static_cast<double>(n) * 3 * 255);
}

bool PixelOffer::RevealsSomething(const engine::Texture& picture, std::int32_t cells) {
    // A flag is asked about again and again: measure it once. Unnamed pictures
    // (made in code) are measured every time.
    static std::map<std::pair<std::string, std::int32_t>, bool> measured;
    // The cell count is part of the key because the same picture can pass at one count and fail at
    // another. Pictures with the same name share a verdict.
    const auto key = std::make_pair(picture.name(), cells);
    if (!picture.name().empty())
        if (auto it = measured.find(key); it != measured.end()) return it->second;
    const bool worth = PixelationDifference(picture, cells) >= kRevealsNothingBelow;
    if (!picture.name().empty()) measured[key] = worth;
    return worth;
}

bool PixelOffer::WorthOffering(const engine::Image* picture) {
    if (!picture || !picture->sprite() || !picture->sprite()->texture()) return false;
    // The mode starts at the settings' first cell count (at least one cell).
    std::int32_t first = 15;
    // Raised to 1 just as GrowingCounts does, so the grid measured is the one the mode would start
    // with.
    if (auto* gc = GameController::Instance(); gc && gc->IsSettingsReady()) first = std::max(1, gc->PixelateFirst());
    return RevealsSomething(*picture->sprite()->texture(), first);
}

}  // namespace quiz
