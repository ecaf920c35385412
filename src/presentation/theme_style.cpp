#include "presentation/theme_style.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/texture.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/graphic.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace quiz {

namespace {

using engine::Color;

float amount = 0.f;
bool installed = false;
bool safePalette = false;

// Hue in degrees and HSV saturation of a colour.
void HueSaturation(Color c, float& hue, float& saturation) {
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b}), d = hi - lo;
    saturation = hi > 0 ? d / hi : 0;
    if (d <= 0) {
        hue = 0;
        return;
    }
    if (hi == c.r)
        hue = 60 * std::fmod((c.g - c.b) / d + 6, 6.f);
    else if (hi == c.g)
        hue = 60 * ((c.b - c.r) / d + 2);
    else
        hue = 60 * ((c.r - c.g) / d + 4);
}

// A colour of hue `hue` with the value and saturation of `like`.
Color WithHue(Color like, float hue) {
    const float v = std::max({like.r, like.g, like.b});
    float h0 = 0, s = 0;
    HueSaturation(like, h0, s);
    const float c = v * s, x = c * (1 - std::fabs(std::fmod(hue / 60, 2.f) - 1)), m = v - c;
    float r = 0, g = 0, b = 0;
    if (hue < 60) r = c, g = x;
    else if (hue < 120) r = x, g = c;
    else if (hue < 180) g = c, b = x;
    else if (hue < 240) g = x, b = c;
    else if (hue < 300) r = x, b = c;
    else r = c, b = x;
    return {r + m, g + m, b + m, like.a};
}

double Luminance(Color c) {
    auto lin = [](float v) { return v <= 0.04045f ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

// `moved` lightened or darkened to the luminance of `original`: contrast is a
// matter of luminance alone, so every text and icon drawn on a signal colour
// keeps its contrast when the safe palette moves that colour's hue.
Color KeepingLuminance(Color moved, Color original) {
    const double target = Luminance(original);
    const Color toward = Luminance(moved) < target ? Color{1, 1, 1, moved.a} : Color{0, 0, 0, moved.a};
    float lo = 0, hi = 1;
    for (int i = 0; i < 24; ++i) {
        const float mid = (lo + hi) / 2;
        const double l = Luminance(Color::Lerp(moved, toward, mid));
        if ((toward.r > 0.5f) == (l < target)) lo = mid;
        else hi = mid;
    }
    Color out = Color::Lerp(moved, toward, (lo + hi) / 2);
    out.a = moved.a;
    return out;
}

float Lightness(Color c) { return (std::max({c.r, c.g, c.b}) + std::min({c.r, c.g, c.b})) / 2; }

// Greys and the faintly tinted greys of the light theme (chroma, not HSL
// saturation, which calls every very light tint saturated).
bool Neutral(Color c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 0.13f; }
bool LightNeutral(Color c) { return Neutral(c) && Lightness(c) >= 0.75f; }
bool DarkNeutral(Color c) { return Neutral(c) && Lightness(c) < 0.6f; }

int Hex(Color c) {
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    return (byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b);
}

Color FromHex(int rgb, float a) {
    return {((rgb >> 16) & 255) / 255.f, ((rgb >> 8) & 255) / 255.f, (rgb & 255) / 255.f, a};
}

// The light theme's surfaces and their night counterparts; a card stays a shade
// above the screen behind it, as it is in the light theme.
const std::map<int, int>& SurfaceTable() {
    static const std::map<int, int> table{
        {0xFFFFFF, 0x1F2633},  // cards, bars, popup frames
        {0xF3F6FB, 0x12161F},  // screens
        {0xEEF3FA, 0x283041},  // rows inside a card
        {0xE3E8F0, 0x313A4B},  // lines
        {0xD5DBE5, 0x3E4759},  // switch tracks, tile lips
    };
    return table;
}

Color DarkSurface(Color c) {
    if (auto it = SurfaceTable().find(Hex(c)); it != SurfaceTable().end()) return FromHex(it->second, c.a);
    // Other light greys: the lighter the surface, the deeper its night shade.
    const float l = Lightness(c);
    const float d = 0.12f + (1.f - l) * 0.9f;
    return {d * 0.92f, d * 0.97f, d * 1.15f, c.a};
}

Color LightText(Color c) {
    const float l = Lightness(c);
    // Body text goes near-white, secondary greys stay a step dimmer.
    const float v = l < 0.3f ? 0.91f : 0.80f;
    return {v * 0.97f, v * 0.99f, std::min(1.f, v * 1.04f), c.a};
}

// Coloured text (a blue link, a red warning) on a night surface: the same hue,
// lifted toward white until it reads on the lightest card.
Color BrightAccent(Color c) {
    static std::unordered_map<int, Color> cache;
    if (auto it = cache.find(Hex(c)); it != cache.end()) return {it->second.r, it->second.g, it->second.b, c.a};
    const Color card = FromHex(0x1F2633, 1);
    Color out = c;
    for (float t = 0; t <= 1.f && ThemeStyle::Contrast(out, card) < 4.6; t += 0.05f)
        out = Color::Lerp(Color{c.r, c.g, c.b, 1}, Color{1, 1, 1, 1}, t);
    cache[Hex(c)] = out;
    return {out.r, out.g, out.b, c.a};
}

// A sprite that is a white (or nearly white) shape tinted by the image colour, rather
// than a picture with colours of its own.
bool IsTintedShape(const engine::Sprite* sprite) {
    if (!sprite || !sprite->texture()) return true;
    static std::unordered_map<const engine::Texture*, std::pair<std::weak_ptr<engine::Texture>, bool>> cache;
    const auto& tex = sprite->texture();
    if (auto it = cache.find(tex.get()); it != cache.end() && !it->second.first.expired()) return it->second.second;
    bool shape = true;
    const int w = tex->width(), h = tex->height();
    const int step = std::max(1, std::max(w, h) / 64);
    for (int y = 0; y < h && shape; y += step)
        for (int x = 0; x < w; x += step) {
            const auto p = tex->GetPixel32(x, y);
            if (p.a < 128) continue;
            const int lo = std::min({p.r, p.g, p.b});
            const int spread = std::max({p.r, p.g, p.b}) - lo;
            // A grey icon is a picture too: only white (or nearly white) shapes take their tint.
            if (spread > 40 || lo < 190) {
                shape = false;
                break;
            }
        }
    cache[tex.get()] = {tex, shape};
    return shape;
}

// Whether the image draws a plain shape that text and icons sit on.
const engine::Image* PaintingImage(const engine::GameObject* o) {
    if (!o || !o->activeInHierarchy()) return nullptr;
    const auto* image = o->GetComponent<engine::Image>();
    if (!image || !image->enabled()) return nullptr;
    if (image->color().a < 0.5f) return nullptr;
    return image;
}

}  // namespace

float ThemeStyle::Amount() { return amount; }
void ThemeStyle::SetAmount(float a) { amount = std::clamp(a, 0.f, 1.f); }
bool ThemeStyle::IsInstalled() { return installed; }
bool ThemeStyle::SafePalette() { return safePalette; }
void ThemeStyle::SetSafePalette(bool on) { safePalette = on; }

Color ThemeStyle::InPalette(Color stored) {
    if (!safePalette) return stored;
    float hue = 0, saturation = 0;
    HueSaturation(stored, hue, saturation);
    // Only clear signal colours: tinted greys and pastels keep their look.
    if (saturation < 0.35f) return stored;
    const bool green = hue >= 90 && hue <= 170, red = hue <= 15 || hue >= 340;
    if (!green && !red) return stored;
    // Every draw of a signal colour asks this; the luminance search runs once per colour.
    static std::map<std::tuple<float, float, float>, Color> moved;
    auto [it, added] = moved.try_emplace({stored.r, stored.g, stored.b});
    if (added) it->second = KeepingLuminance(WithHue(stored, green ? 212.f : 30.f), stored);  // -> blue, -> orange
    return {it->second.r, it->second.g, it->second.b, stored.a};
}

bool ThemeStyle::StoredDark() { return engine::PlayerPrefs::GetInt("theme", 0) == 1; }

void ThemeStyle::Install() {
    SetAmount(StoredDark() ? 1.f : 0.f);
    SetSafePalette(engine::PlayerPrefs::GetInt("colorBlindPalette", 0) == 1);
    if (installed) return;
    installed = true;
    auto& style = engine::DrawStyle::Current();
    style.color = [](const engine::Graphic& g, Color stored) { return Drawn(g, InPalette(stored)); };
    style.sprite = [](const engine::Graphic&, const std::shared_ptr<engine::Sprite>& stored) {
        if (!stored || amount < 0.5f) return stored;
        static std::map<std::string, std::shared_ptr<engine::Sprite>> night;
        const std::string path = DarkSpritePath(stored->name());
        if (path.empty()) return stored;
        auto& slot = night[path];
        if (!slot) slot = engine::Resources::Load<engine::Sprite>(path);
        return slot ? slot : stored;
    };
    style.background = [](Color stored) {
        return Color::Lerp(stored, Hex(stored) == Hex(kLightScreen) ? kDarkScreen : DarkSurface(stored), amount);
    };
}

std::string ThemeStyle::DarkSpritePath(const std::string& spriteName) {
    if (spriteName == "background") return "_ui/background_dark";
    return {};
}

Color ThemeStyle::Drawn(const engine::Graphic& graphic, Color stored) {
    if (amount <= 0.f) return stored;
    const Color dark = DarkColor(graphic, stored);
    return amount >= 1.f ? dark : Color::Lerp(stored, dark, amount);
}

namespace {

bool SurfaceIsDark(const engine::GameObject* o);
bool TurnsDark(const engine::GameObject* o);

// Whether an image turns into a night surface: a light grey shape lying on
// something that turns dark at night. A light shape on a surface that is dark
// or coloured in both themes (the white cross on the dark Quit button) is an
// icon, and stays as it is.
bool GoesDark(const engine::Image& image, Color stored) {
    if (!IsTintedShape(image.sprite().get()) || !LightNeutral(stored)) return false;
    return TurnsDark(image.gameObject()->parent());
}

// Whether what `o` lies on is dark at night and not a dark button, which is
// dark by day too: what lies on a button is its icon.
bool TurnsDark(const engine::GameObject* o) {
    for (; o; o = o->parent()) {
        const engine::Image* image = PaintingImage(o);
        if (!image) continue;
        if (IsTintedShape(image->sprite().get()) && DarkNeutral(image->color()) && o->GetComponent<engine::Button>())
            return false;
        return SurfaceIsDark(o);
    }
    return true;
}

// What the children of `o` are drawn on, in the dark theme: the nearest image
// that paints, at `o` or above it. A mid grey (a grey button) stays as it is in
// both themes, and so do coloured buttons and what is written on them.
bool SurfaceIsDark(const engine::GameObject* o) {
    for (; o; o = o->parent()) {
        const engine::Image* image = PaintingImage(o);
        if (!image) continue;
        if (!IsTintedShape(image->sprite().get())) return !ThemeStyle::DarkSpritePath(image->sprite()->name()).empty();
        const Color c = image->color();
        if (LightNeutral(c)) return GoesDark(*image, c);
        return DarkNeutral(c);
    }
    return true;
}

}  // namespace

Color ThemeStyle::DarkColor(const engine::Graphic& graphic, Color stored) {
    const engine::GameObject* self = graphic.gameObject();
    if (!self) return stored;
    if (dynamic_cast<const engine::Text*>(&graphic)) {
        if (LightNeutral(stored) || !SurfaceIsDark(self->parent())) return stored;
        if (DarkNeutral(stored)) return LightText(stored);
        return BrightAccent(stored);
    }
    if (const auto* image = dynamic_cast<const engine::Image*>(&graphic)) {
        if (GoesDark(*image, stored)) return DarkSurface(stored);
        // A mark (a one-colour shape with nothing on it and no button of its
        // own: an icon, a cross) on a surface that turns dark lights up as
        // text does, so it keeps its 3:1.
        const bool mark = IsTintedShape(image->sprite().get()) && image->sprite() && self->childCount() == 0 &&
                          !self->GetComponent<engine::Button>();
        if (mark && TurnsDark(self->parent())) {
            if (DarkNeutral(stored)) return LightText(stored);
            if (!Neutral(stored)) return BrightAccent(stored);
        }
    }
    return stored;
}

double ThemeStyle::Luminance(Color c) {
    auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

double ThemeStyle::Contrast(Color a, Color b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace quiz
