#include "support/pixel_contrast.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>

#include "engine/core/game_object.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/texture.h"
#include "engine/render/display.h"
#include "engine/testing/harness.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tree.h"

namespace quiz::testing {
namespace {

using engine::Color32;

struct Candidate {
    engine::Graphic* graphic;
    engine::Color stored;
    engine::Rect rect;  // canvas units
    float required;
    const char* kind;
};

// WCAG relative luminance of an sRGB colour.
double Luminance(Color32 c) {
    const auto channel = [](std::uint8_t v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double Ratio(Color32 a, Color32 b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool Differs(Color32 a, Color32 b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 6;
}

std::string Hex(Color32 c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
    return buf;
}

// A control that is switched off may be dim: it asks nothing of the player.
bool InSwitchedOffControl(const engine::GameObject* o) {
    for (; o; o = o->parent())
        if (auto* s = o->GetComponent<engine::Selectable>(); s && s->enabled() && !s->interactable()) return true;
    return false;
}

// Whether something that takes taps is drawn above the graphic at its middle:
// a popup's shade, a cover.
bool Covered(const engine::GameObject* o, int drawIndex, const engine::Rect& r) {
    for (const auto& hit : engine::EventSystem::RaycastAll({r.x + r.width / 2, r.y + r.height / 2})) {
        if (hit.depth <= drawIndex) break;
        // A hit area that draws nothing (a row's invisible button) hides nothing.
        if (!hit.graphic || hit.graphic->DrawColor().a < 0.05f) continue;
        if (hit.gameObject && hit.gameObject.get() != o && !hit.gameObject->IsChildOf(o)) return true;
    }
    return false;
}

bool IsIcon(const engine::Image& image) {
    const auto& sprite = image.sprite();
    const std::string& name = image.gameObject()->name();
    return sprite && (name == "Icon" || name == "Glyph") && sprite->name() != "circle" && IsTintedIcon(*sprite);
}

std::vector<Candidate> Collect(const ContrastRules& rules) {
    std::vector<engine::UiItem> items;
    engine::CollectUiItems(items);
    std::vector<Candidate> out;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const engine::UiItem& item = items[i];
        engine::Graphic* g = item.graphic;
        if (!g || !g->enabled() || !g->gameObject()->activeInHierarchy()) continue;
        if (item.alpha * g->DrawColor().a < 0.95f) continue;  // fading, or a shade
        float required = 0;
        const char* kind = nullptr;
        if (auto* text = dynamic_cast<engine::Text*>(g)) {
            if (text->text().find_first_not_of(" \n") == std::string::npos) continue;
            const float size = static_cast<float>(text->resolvedFontSize());
            const bool bold = text->fontStyle() == engine::FontStyle::Bold;
            required = size >= (bold ? rules.largeBoldSize : rules.largeSize) ? rules.largeText : rules.text;
            kind = "text";
        } else if (auto* image = dynamic_cast<engine::Image*>(g); image && IsIcon(*image)) {
            required = rules.icon;
            kind = "icon";
        } else {
            continue;
        }
        const auto rect = engine::testing::CanvasRectOf(g->gameObject());
        if (!rect || rect->width < 1 || rect->height < 1) continue;
        if (InSwitchedOffControl(g->gameObject()) || Covered(g->gameObject(), i, *rect)) continue;
        out.push_back({g, g->color(), *rect, required, kind});
    }
    return out;
}

// The frame's pixels under a canvas rectangle, clamped to the picture.
struct PixelBox {
    int x0, y0, x1, y1;
};

PixelBox BoxOf(const engine::Rect& r, const engine::Texture& frame, float canvasWidth) {
    const float scale = frame.width() / canvasWidth;
    PixelBox b{static_cast<int>(std::floor(r.x * scale)), static_cast<int>(std::floor(r.y * scale)),
               static_cast<int>(std::ceil((r.x + r.width) * scale)), static_cast<int>(std::ceil((r.y + r.height) * scale))};
    b.x0 = std::clamp(b.x0, 0, frame.width());
    b.x1 = std::clamp(b.x1, 0, frame.width());
    b.y0 = std::clamp(b.y0, 0, frame.height());
    b.y1 = std::clamp(b.y1, 0, frame.height());
    return b;
}

}  // namespace

bool IsTintedIcon(const engine::Sprite& sprite) {
    // Not cached by texture address: a freed texture's address comes back for
    // the next picture loaded.
    const auto& tex = sprite.texture();
    if (!tex) return false;
    const int w = tex->width(), h = tex->height(), step = std::max(1, std::max(w, h) / 64);
    for (int y = 0; y < h; y += step)
        for (int x = 0; x < w; x += step) {
            const engine::Color p = tex->GetPixel(x, y);
            if (p.a > 0.5f && std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 0.15f) return false;
        }
    return true;
}

std::vector<std::string> ContrastFaults(engine::testing::Harness&, const ContrastRules& rules) {
    std::vector<Candidate> shown = Collect(rules);
    std::vector<std::string> faults;
    if (shown.empty()) return faults;
    const auto drawn = engine::Display::CaptureScreen();
    for (Candidate& c : shown) {
        engine::Color hidden = c.stored;
        hidden.a = 0;
        c.graphic->SetColor(hidden);
    }
    const auto behind = engine::Display::CaptureScreen();
    for (const Candidate& c : shown) c.graphic->SetColor(c.stored);
    engine::Display::CaptureScreen();  // leave the picture as it was
    if (!drawn || !behind) {
        faults.push_back("cannot draw the screen to read its pixels");
        return faults;
    }
    constexpr float kCanvasWidth = 1080;
    for (const Candidate& c : shown) {
        const PixelBox b = BoxOf(c.rect, *drawn, kCanvasWidth);
        std::vector<std::pair<double, std::pair<Color32, Color32>>> inked;
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x) {
                const Color32 ink = drawn->GetPixel32(x, y), under = behind->GetPixel32(x, y);
                if (Differs(ink, under)) inked.push_back({Ratio(ink, under), {ink, under}});
            }
        // Too few pixels to judge: a stroke cut away by a mask, or nothing drawn.
        if (inked.size() < 4) continue;
        // The strongest strokes, not the anti-aliased rims: the tenth of the
        // inked pixels that stands out most, read at its weakest.
        const std::size_t at = inked.size() - 1 - inked.size() / 10;
        std::nth_element(inked.begin(), inked.begin() + static_cast<std::ptrdiff_t>(at), inked.end(),
                         [](const auto& l, const auto& r) { return l.first < r.first; });
        const auto& [ratio, colours] = inked[at];
        if (ratio + 1e-6 >= c.required) continue;
        std::ostringstream line;
        line.precision(2);
        line << std::fixed << c.kind << " " << c.graphic->gameObject()->Path();
        if (auto* text = dynamic_cast<engine::Text*>(c.graphic)) line << " \"" << text->text() << "\"";
        line << ": " << ratio << ":1 (" << Hex(colours.first) << " on " << Hex(colours.second) << "), needs "
             << c.required << ":1";
        faults.push_back(line.str());
    }
    return faults;
}

}  // namespace quiz::testing
