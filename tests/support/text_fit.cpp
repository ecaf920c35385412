#include "support/text_fit.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/testing/harness.h"
#include "engine/ui/canvas.h"
#include "engine/gfx/sprite.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tree.h"

namespace quiz::testing {
namespace {

struct Icon {
    engine::Image* image;
    engine::Rect drawn;  // canvas units
    std::size_t order;   // draw order
};

struct Shown {
    engine::Text* text;
    engine::Rect ink;      // canvas units
    engine::Rect visible;  // the ink inside the clip a scroll view or mask puts on it
    bool covered;
    // The draw order of the plate the text sits on (an ancestor's picture that
    // holds all of it), 0 without one: what is drawn under that plate is hidden
    // by it, so the text cannot run into it.
    std::size_t plate = 0;
};

engine::Rect ToCanvas(const engine::Affine2D& m, const engine::Rect& local) {
    const engine::Vec3 corners[4] = {m.Apply({local.xMin(), local.yMin(), 0}), m.Apply({local.xMin(), local.yMax(), 0}),
                                     m.Apply({local.xMax(), local.yMax(), 0}), m.Apply({local.xMax(), local.yMin(), 0})};
    engine::Vec3 canvas[4];
    for (int i = 0; i < 4; ++i) {
        const engine::Vec2 c = engine::Camera::WorldToCanvas(corners[i]);
        canvas[i] = {c.x, c.y, 0};
    }
    return engine::Rect::Enclosing(canvas);
}

engine::Rect WorldToCanvas(const engine::Rect& world) {
    const engine::Vec2 a = engine::Camera::WorldToCanvas({world.xMin(), world.yMin(), 0});
    const engine::Vec2 b = engine::Camera::WorldToCanvas({world.xMax(), world.yMax(), 0});
    return engine::Rect::MinMax(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

engine::Rect Intersect(const engine::Rect& a, const engine::Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return x1 > x0 && y1 > y0 ? engine::Rect::MinMax(x0, y0, x1, y1) : engine::Rect{};
}

// The piece of the screen an object belongs to: the child of its canvas it sits
// under (a screen, the tab bar, the popup layer).
const engine::GameObject* Layer(const engine::GameObject* o) {
    const engine::GameObject* layer = o;
    for (const engine::GameObject* p = o->parent(); p; layer = p, p = p->parent())
        if (!p->parent() && p->GetComponent<engine::Canvas>()) break;
    return layer;
}

// Something of another screen layer takes a tap at the ink's middle: a popup
// or a cover lies over the text, so what it overlaps does not show.
bool Covered(const engine::GameObject* o, const engine::Rect& visible) {
    const engine::GameObject* hit = engine::EventSystem::RaycastTop(visible.center());
    if (!hit || hit == o || hit->IsChildOf(o) || o->IsChildOf(hit)) return false;
    return Layer(hit) != Layer(o);
}

bool Encloses(const engine::Rect& outer, const engine::Rect& inner, float slack) {
    return inner.xMin() >= outer.xMin() - slack && inner.xMax() <= outer.xMax() + slack &&
           inner.yMin() >= outer.yMin() - slack && inner.yMax() <= outer.yMax() + slack;
}

// Where a picture lands in its box: all of it, or the sprite's shape centred in it.
engine::Rect Drawn(const engine::Image& image, const engine::Rect& box) {
    if (!image.preserveAspect() || !image.sprite()) return box;
    const engine::Vec2 size = image.sprite()->rect().size();
    if (size.x <= 0 || size.y <= 0) return box;
    const float k = std::min(box.width / size.x, box.height / size.y);
    const engine::Vec2 c = box.center();
    return {c.x - size.x * k / 2, c.y - size.y * k / 2, size.x * k, size.y * k};
}

std::string Figure(const engine::Rect& r) {
    std::ostringstream out;
    out << std::lround(r.x) << "," << std::lround(r.y) << " " << std::lround(r.width) << "x" << std::lround(r.height);
    return out.str();
}

std::string Named(const engine::Text* t) {
    std::string s = t->text();
    std::replace(s.begin(), s.end(), '\n', ' ');
    if (s.size() > 40) s = s.substr(0, 40) + "...";
    return t->gameObject()->Path() + " \"" + s + "\"";
}

}  // namespace

std::vector<std::string> TextFitFaults(engine::testing::Harness&, const TextFitRules& rules) {
    engine::LayoutRebuilder::RebuildAll();
    std::vector<engine::UiItem> items;
    engine::CollectUiItems(items);
    std::vector<Shown> shown;
    std::vector<Icon> icons;
    std::vector<std::string> faults;
    for (std::size_t order = 0; order < items.size(); ++order) {
        const engine::UiItem& item = items[order];
        if (auto* image = dynamic_cast<engine::Image*>(item.graphic)) {
            // Pictures drawn on their own (an icon, a coin), not the plates texts sit on.
            if (image->enabled() && image->sprite() && item.alpha * image->color().a >= 0.05f)
                if (const auto box = engine::testing::CanvasRectOf(image->gameObject()))
                    icons.push_back({image, Drawn(*image, *box), order});
            continue;
        }
        auto* t = dynamic_cast<engine::Text*>(item.graphic);
        if (!t || !t->enabled() || item.alpha * t->color().a < 0.05f) continue;
        if (t->text().find_first_not_of(" \n") == std::string::npos) continue;
        engine::GameObject* o = t->gameObject();
        const engine::RectTransform* rt = o->rectTransform();
        if (!rt) continue;
        const engine::Rect box = ToCanvas(rt->LocalToWorld(), rt->rect());
        const engine::Rect ink = ToCanvas(rt->LocalToWorld(), t->InkRect());
        if (const int cut = t->cutLineCount(); cut > 0) {
            std::ostringstream why;
            why << Named(t) << " cuts " << cut << " of " << t->lineCount() + cut << " lines in its box " << Figure(box)
                << " at size " << t->resolvedFontSize();
            faults.push_back(why.str());
        }
        if (ink.width <= 0 || ink.height <= 0) continue;
        // A zero-sized box is a spot the text is drawn around, not a box to keep to.
        if (box.width > 1 && box.height > 1) {
            const float out = std::max({box.xMin() - ink.xMin(), ink.xMax() - box.xMax(), box.yMin() - ink.yMin(),
                                        ink.yMax() - box.yMax()});
            if (out > rules.slack) {
                std::ostringstream why;
                why << Named(t) << " draws glyphs " << std::lround(out) << " units outside its box: ink " << Figure(ink)
                    << ", box " << Figure(box) << " at size " << t->resolvedFontSize();
                faults.push_back(why.str());
            }
        }
        const engine::Rect visible = item.clipped ? Intersect(ink, WorldToCanvas(item.clip)) : ink;
        if (visible.width <= 0 || visible.height <= 0) continue;
        Shown entry{t, ink, visible, Covered(o, visible)};
        for (const Icon& icon : icons)
            if (o->IsChildOf(icon.image->gameObject()) && Encloses(icon.drawn, visible, rules.slack))
                entry.plate = std::max(entry.plate, icon.order);
        shown.push_back(entry);
    }
    for (const Shown& text : shown) {
        if (text.covered) continue;
        const engine::GameObject* o = text.text->gameObject();
        for (const Icon& icon : icons) {
            const engine::GameObject* io = icon.image->gameObject();
            if (o->IsChildOf(io) || Layer(io) != Layer(o) || Encloses(icon.drawn, text.visible, rules.slack)) continue;
            if (icon.order < text.plate) continue;
            const engine::Rect both = Intersect(text.visible, icon.drawn);
            if (both.width <= rules.slack || both.height <= rules.slack) continue;
            faults.push_back(Named(text.text) + " (ink " + Figure(text.visible) + ") runs into the picture " + io->Path() +
                             " (" + Figure(icon.drawn) + ") by " + Figure(both));
        }
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const Shown& a = shown[i];
            const Shown& b = shown[j];
            if (a.covered || b.covered) continue;
            const engine::GameObject* oa = a.text->gameObject();
            const engine::GameObject* ob = b.text->gameObject();
            if (oa == ob || oa->IsChildOf(ob) || ob->IsChildOf(oa)) continue;
            const engine::Rect both = Intersect(a.visible, b.visible);
            if (both.width <= rules.slack || both.height <= rules.slack) continue;
            faults.push_back(Named(a.text) + " (ink " + Figure(a.visible) + ") overlaps " + Named(b.text) + " (ink " +
                             Figure(b.visible) + ") by " + Figure(both));
        }
    }
    return faults;
}

}  // namespace quiz::testing
