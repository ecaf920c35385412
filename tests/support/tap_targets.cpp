#include "support/tap_targets.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/testing/harness.h"
#include "engine/ui/selectable.h"

namespace quiz::testing {
namespace {

struct Target {
    engine::GameObject* object;
    engine::Rect rect;
    bool small;
};

// Controls whose job a full-sized control on the same screen also does: the
// answer's letter fields give their letters back, as the Delete and Clear
// buttons (and Backspace) do, and a long answer needs more fields than a row
// of full-sized ones could hold.
bool HasFullSizedEquivalent(const engine::GameObject* o) { return o->name() == "LetterField"; }

void Collect(engine::testing::Harness& h, engine::GameObject* o, const TapTargetRules& rules, std::vector<Target>& out) {
    if (!o->activeInHierarchy() || HasFullSizedEquivalent(o)) return;
    if (auto* s = o->GetComponent<engine::Selectable>(); s && s->enabled() && h.Usable(o))
        if (const auto rect = engine::testing::CanvasRectOf(o))
            out.push_back({o, *rect, rect->width < rules.minimum || rect->height < rules.minimum});
    for (engine::GameObject* child : o->children()) Collect(h, child, rules, out);
}

float CentreX(const engine::Rect& r) { return r.x + r.width / 2; }
float CentreY(const engine::Rect& r) { return r.y + r.height / 2; }

// Distance from a point to a rectangle (0 inside).
float Distance(float x, float y, const engine::Rect& r) {
    const float dx = std::max({r.x - x, 0.f, x - (r.x + r.width)});
    const float dy = std::max({r.y - y, 0.f, y - (r.y + r.height)});
    return std::hypot(dx, dy);
}

// Gap between two rectangles (0 when they touch or overlap).
float Gap(const engine::Rect& a, const engine::Rect& b) {
    const float dx = std::max({a.x - (b.x + b.width), 0.f, b.x - (a.x + a.width)});
    const float dy = std::max({a.y - (b.y + b.height), 0.f, b.y - (a.y + a.height)});
    return std::hypot(dx, dy);
}

std::string Size(const engine::Rect& r) {
    std::ostringstream out;
    out << std::lround(r.width) << "x" << std::lround(r.height);
    return out.str();
}

std::string Named(const Target& t) {
    std::ostringstream out;
    out << t.object->Path() << " (" << std::lround(t.rect.x) << "," << std::lround(t.rect.y) << " " << Size(t.rect)
        << ")";
    return out.str();
}

}  // namespace

std::vector<std::string> TapTargetFaults(engine::testing::Harness& h, const TapTargetRules& rules) {
    std::vector<Target> targets;
    for (engine::GameObject* root : engine::SceneManager::Roots()) Collect(h, root, rules, targets);
    for (engine::GameObject* root : engine::SceneManager::KeptRoots()) Collect(h, root, rules, targets);
    std::vector<std::string> faults;
    const float radius = rules.minimum / 2;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        for (std::size_t j = i + 1; j < targets.size(); ++j) {
            const Target& a = targets[i];
            const Target& b = targets[j];
            if (a.object->IsChildOf(b.object) || b.object->IsChildOf(a.object)) continue;
            const float gap = Gap(a.rect, b.rect);
            std::ostringstream why;
            // Two full-sized targets may touch (a tab bar, a board of tiles): a
            // finger lands inside one of them. A small one keeps its distance.
            if ((a.small || b.small) && gap < rules.gap) {
                why << "only " << std::lround(gap) << " units from";
            } else if (a.small && Distance(CentreX(a.rect), CentreY(a.rect), b.rect) < radius) {
                why << "is small and its fingertip circle reaches";
            } else if (b.small && Distance(CentreX(b.rect), CentreY(b.rect), a.rect) < radius) {
                faults.push_back(Named(b) + " is small and its fingertip circle reaches " + Named(a));
                continue;
            } else if (a.small && b.small &&
                       std::hypot(CentreX(a.rect) - CentreX(b.rect), CentreY(a.rect) - CentreY(b.rect)) <
                           rules.minimum) {
                why << "and its neighbour are both small and closer than a fingertip to";
            } else {
                continue;
            }
            faults.push_back(Named(a) + " " + why.str() + " " + Named(b));
        }
    }
    return faults;
}

}  // namespace quiz::testing
