#pragma once
// The dark theme as a way of drawing: every screen, popup and window keeps its
// stored (light) colours, and while the theme is dark the engine draws them
// through `DarkColor`: light neutral surfaces become dark ones, dark neutral text
// on them becomes light, coloured accents, pictures and flags stay as they are,
// and a few pictures that would glare have night versions. Because nothing on
// the objects changes, a scene that loads draws in the current theme from its
// first frame, and the half-second blend of a theme switch is one number.
#include <string>

#include "engine/core/math.h"

namespace engine {
class Graphic;
}

namespace quiz {

class ThemeStyle {
public:
    // 0 = light, 1 = dark; in between while a switch blends.
    static float Amount();
    static void SetAmount(float amount);
    static bool IsDark() { return Amount() >= 0.5f; }

    // Hooks the theme into the engine's draw style and takes the stored choice
    // ("theme" = 1 is dark) without animation. Safe to call again.
    static void Install();
    static bool IsInstalled();
    // The stored choice.
    static bool StoredDark();

    // The colour `graphic` shows in the dark theme when it stores `stored`.
    static engine::Color DarkColor(const engine::Graphic& graphic, engine::Color stored);
    // What the graphic shows now: the blend of its light and dark colours.
    static engine::Color Drawn(const engine::Graphic& graphic, engine::Color stored);
    // The night version of a picture, by the picture's resource path.
    static std::string DarkSpritePath(const std::string& spriteName);

    // The colour-blind-safe palette ("colorBlindPalette" = 1): right, wrong and
    // other signal colours are drawn blue and orange instead of green and red,
    // a pair that stays apart for every kind of colour blindness.
    static bool SafePalette();
    static void SetSafePalette(bool on);
    // What a stored colour shows in the current palette: a signal green turns
    // blue and a signal red orange in the safe palette; everything else, and
    // every colour in the usual palette, stays as stored.
    static engine::Color InPalette(engine::Color stored);

    // Relative luminance and contrast ratio of two opaque colours.
    static double Luminance(engine::Color c);
    static double Contrast(engine::Color a, engine::Color b);

    // Screen background (clear colour) in each theme.
    static constexpr engine::Color kLightScreen{0.953f, 0.965f, 0.984f, 1};
    static constexpr engine::Color kDarkScreen{0.071f, 0.086f, 0.122f, 1};
};

}  // namespace quiz
