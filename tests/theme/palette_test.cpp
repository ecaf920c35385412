// Right and wrong must stay apart for players who do not see every colour: the
// answer colours under simulated protanopia, deuteranopia and tritanopia
// (full-severity matrices of Machado, Oliveira and Fernandes, 2009, applied in
// linear RGB), compared as CIELAB differences.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "presentation/map_view.h"
#include "presentation/theme_style.h"

namespace quiz::testing {
namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

constexpr Matrix kNormal{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
constexpr Matrix kProtanopia{{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216},
                               {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeuteranopia{{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413},
                                 {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritanopia{{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602},
                               {0.004733, 0.691367, 0.303900}}};

double ToLinear(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }

std::array<double, 3> Lab(std::array<double, 3> linear) {
    const double x = (0.4124 * linear[0] + 0.3576 * linear[1] + 0.1805 * linear[2]) / 0.95047;
    const double y = 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2];
    const double z = (0.0193 * linear[0] + 0.1192 * linear[1] + 0.9505 * linear[2]) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

std::array<double, 3> Seen(engine::Color c, const Matrix& m) {
    const double in[3] = {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)};
    std::array<double, 3> out{};
    for (int i = 0; i < 3; ++i)
        out[i] = std::clamp(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2], 0.0, 1.0);
    return Lab(out);
}

double Difference(engine::Color a, engine::Color b, const Matrix& m) {
    const auto la = Seen(a, m), lb = Seen(b, m);
    return std::hypot(la[0] - lb[0], la[1] - lb[1], la[2] - lb[2]);
}

// The answer buttons' right and wrong fills and the wrong fill of an answer
// that was already wrong when the question opened.
constexpr engine::Color kRight{0.235f, 0.769f, 0.486f, 1};
constexpr engine::Color kWrong{0.961f, 0.478f, 0.478f, 1};
constexpr engine::Color kWrongStill{0.949f, 0.361f, 0.361f, 1};
// Told apart at a glance: well past the few units of a just-noticeable difference.
constexpr double kDistinct = 40;

class Palette : public ::testing::Test {
protected:
    void TearDown() override {
        ThemeStyle::SetSafePalette(false);
        ThemeStyle::SetAmount(0);
    }
};

TEST_F(Palette, RightAndWrongStayApartForEveryKindOfColourBlindness) {
    struct Case {
        const char* vision;
        const Matrix* matrix;
        bool safe;
        bool distinct;
    } cases[] = {
        {"normal", &kNormal, false, true},         {"protanopia", &kProtanopia, false, false},
        {"deuteranopia", &kDeuteranopia, false, false}, {"tritanopia", &kTritanopia, false, true},
        {"normal", &kNormal, true, true},          {"protanopia", &kProtanopia, true, true},
        {"deuteranopia", &kDeuteranopia, true, true},  {"tritanopia", &kTritanopia, true, true},
    };
    for (const Case& c : cases) {
        ThemeStyle::SetSafePalette(c.safe);
        for (const engine::Color wrong : {kWrong, kWrongStill}) {
            const double d = Difference(ThemeStyle::InPalette(kRight), ThemeStyle::InPalette(wrong), *c.matrix);
            EXPECT_EQ(d >= kDistinct, c.distinct)
                << c.vision << (c.safe ? ", safe palette" : ", usual palette") << ": difference " << d;
        }
    }
}

// On the map the asked place is highlighted and a wrong tap's place marked, over
// land and sea: in the safe palette every pair stays apart for every vision,
// in both themes; the usual palette is judged by normal vision only.
TEST_F(Palette, TheMapsHighlightAndMarkStayApartFromEachOtherAndTheMap) {
    const std::pair<const char*, const Matrix*> visions[] = {
        {"normal", &kNormal}, {"protanopia", &kProtanopia}, {"deuteranopia", &kDeuteranopia}, {"tritanopia", &kTritanopia}};
    for (const bool dark : {false, true})
        for (const bool safe : {false, true}) {
            ThemeStyle::SetAmount(dark ? 1.f : 0.f);
            ThemeStyle::SetSafePalette(safe);
            const MapColors c = MapView::Colors();
            const std::pair<const char*, std::pair<engine::Color, engine::Color>> pairs[] = {
                {"highlight/land", {c.highlight, c.land}}, {"highlight/sea", {c.highlight, c.sea}},
                {"highlight/mark", {c.highlight, c.marked}}, {"mark/land", {c.marked, c.land}},
                {"mark/sea", {c.marked, c.sea}},           {"highlight/neutral land", {c.highlight, c.neutral}},
            };
            for (const auto& [vision, matrix] : visions) {
                if (!safe && matrix != &kNormal) continue;
                for (const auto& [pair, colours] : pairs)
                    EXPECT_GE(Difference(colours.first, colours.second, *matrix), kDistinct)
                        << (dark ? "dark, " : "light, ") << (safe ? "safe palette, " : "usual palette, ") << vision
                        << ": " << pair;
            }
        }
}

TEST_F(Palette, TheSafePaletteLeavesGreysPastelsAndOtherHuesAlone) {
    ThemeStyle::SetSafePalette(true);
    const engine::Color kept[] = {
        {1, 1, 1, 1}, {0.953f, 0.965f, 0.984f, 1}, {0.2f, 0.2f, 0.25f, 1},  // white, screen, dark text
        {0.85f, 0.95f, 0.88f, 1},                                              // a pale green tint
        {0.16f, 0.45f, 0.86f, 1}, {0.98f, 0.75f, 0.1f, 1},                   // blue, amber
    };
    for (const engine::Color c : kept) {
        const engine::Color shown = ThemeStyle::InPalette(c);
        EXPECT_FLOAT_EQ(shown.r, c.r);
        EXPECT_FLOAT_EQ(shown.g, c.g);
        EXPECT_FLOAT_EQ(shown.b, c.b);
    }
    // A signal colour keeps its luminance (so whatever is drawn on it keeps its
    // contrast) and its opacity; its hue moves.
    const auto luminance = [](engine::Color c) {
        const double in[3] = {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)};
        return 0.2126 * in[0] + 0.7152 * in[1] + 0.0722 * in[2];
    };
    for (const engine::Color signal : {kRight, kWrong, kWrongStill}) {
        const engine::Color faded{signal.r, signal.g, signal.b, 0.4f};
        const engine::Color moved = ThemeStyle::InPalette(faded);
        EXPECT_NEAR(luminance(moved), luminance(signal), 1e-4);
        EXPECT_FLOAT_EQ(moved.a, 0.4f);
    }
    const engine::Color blue = ThemeStyle::InPalette(kRight);
    EXPECT_GT(blue.b, blue.g);
    EXPECT_GT(blue.g, blue.r);
}

}  // namespace
}  // namespace quiz::testing
