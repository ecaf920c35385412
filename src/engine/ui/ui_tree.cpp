/*
 * Builds the frame's draw list, back to front: world particles first, then canvases by sorting
 * order. CollectUiItems makes one batch for each outermost or sorting-override canvas, and Walk
 * goes depth first through a batch, handing opacity, raycast blocking and clip down to the
 * children. Walk and the batch selection share OverridesSorting, so a canvas that Walk leaves out
 * gets a batch of its own.
 */
#include "engine/ui/ui_tree.h"

#include <algorithm>

#include "engine/anim/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"

namespace engine {
namespace {

struct Clip {
    bool on = false;
    Rect rect;
};

Clip Intersect(Clip a, Rect r) {
    if (!a.on) return {true, r};
    const float x0 = std::max(a.rect.xMin(), r.xMin()), y0 = std::max(a.rect.yMin(), r.yMin());
    const float x1 = std::min(a.rect.xMax(), r.xMax()), y1 = std::min(a.rect.yMax(), r.yMax());
    // Rects that don't overlap give an empty clip, not an inverted one: x ranges 0..10 and 20..30
    // give x0 = 20 and x1 = 10, and the max makes that 20..20.
    return {true, Rect::MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1))};
}

bool Enabled(const Component* c) { return c && c->IsAlive() && c->enabled(); }

// The clip an object puts on its subtree: a rect mask, or being a scroll view's viewport.
Clip OwnClip(const GameObject* o, Clip clip) {
    RectTransform* rt = o->rectTransform();
    if (!rt) return clip;
    if (Enabled(o->GetComponent<RectMask2D>())) clip = Intersect(clip, rt->WorldRect());
    if (auto* sr = o->GetComponent<ScrollRect>(); Enabled(sr) && sr->viewport() == rt)
        clip = Intersect(clip, rt->WorldRect());
    // The viewport may also be a child of the object with the scroll view; then the clip starts at
    // that child, leaving its siblings unclipped.
    if (GameObject* p = o->parent()) {
        if (auto* sr = p->GetComponent<ScrollRect>(); Enabled(sr) && sr->viewport() == rt && p != o)
            clip = Intersect(clip, rt->WorldRect());
    }
    return clip;
}

bool OverridesSorting(const GameObject* o) {
    auto* c = o->GetComponent<Canvas>();
    return Enabled(c) && c->overrideSorting() && o->parent() && o->parent()->GetComponentInParent<Canvas>();
}

void Walk(const GameObject* o, float alpha, bool blocks, Clip clip, int order, std::vector<UiItem>& out) {
    if (!o->IsAlive() || !o->activeSelf()) return;
    if (auto* g = o->GetComponent<CanvasGroup>(); Enabled(g)) {
        // Nested groups multiply: 0.5 inside 0.5 gives 0.25. A group that ignores its parents
        // starts afresh from its own values.
        alpha = g->ignoreParentGroups() ? g->alpha() : alpha * g->alpha();
        blocks = (g->ignoreParentGroups() ? true : blocks) && g->blocksRaycasts();
    }
    clip = OwnClip(o, clip);
    // An object's own items are added before its children's, so children are drawn over their
    // parent.
    for (Component* c : o->components()) {
        if (!Enabled(c)) continue;
        UiItem item{nullptr, nullptr, alpha, blocks, clip.on, clip.rect, order};
        if (auto* gr = dynamic_cast<Graphic*>(c)) {
            item.graphic = gr;
            out.push_back(item);
        } else if (auto* ps = dynamic_cast<ParticleSystem*>(c)) {
            item.particles = ps;
            out.push_back(item);
        }
    }
    for (const GameObject* child : o->children()) {
        if (OverridesSorting(child)) continue;  // drawn in its own batch
        Walk(child, alpha, blocks, clip, order, out);
    }
}

struct Batch {
    int order;
    size_t seq;
    GameObject* root;
};

}  // namespace

void CollectUiItems(std::vector<UiItem>& out) {
    out.clear();
    // Particles outside any canvas are in the world, behind the UI.
    for (ParticleSystem* ps : GameObject::FindObjectsOfType<ParticleSystem>()) {
        if (Enabled(ps) && !ps->GetComponentInParent<Canvas>()) out.push_back({nullptr, ps, 1, false, false, {}, 0});
    }
    std::vector<Batch> batches;
    size_t seq = 0;
    for (Canvas* c : GameObject::FindObjectsOfType<Canvas>()) {
        if (!Enabled(c)) continue;
        GameObject* o = c->gameObject();
        const bool root = !o->parent() || !o->parent()->GetComponentInParent<Canvas>();
        if (root || OverridesSorting(o)) batches.push_back({c->effectiveSortingOrder(), seq++, o});
    }
    // Canvases with equal order must keep the sequence in which they were found, hence the stable
    // sort.
    std::stable_sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) { return a.order < b.order; });
    for (const Batch& b : batches) {
        float alpha = 1;
        bool blocks = true;
        Clip clip;
        // A batch starts in the middle of the tree, so what Walk would have inherited is rebuilt
        // here: opacity and raycasts from the groups above, and the clip by going through the
        // ancestors from the top down.
        if (GameObject* p = b.root->parent()) {
            const CanvasGroup::State s = CanvasGroup::Resolve(p);
            alpha = s.alpha;
            blocks = s.blocksRaycasts;
            std::vector<const GameObject*> chain;
            for (const GameObject* a = p; a; a = a->parent()) chain.push_back(a);
            for (auto it = chain.rbegin(); it != chain.rend(); ++it) clip = OwnClip(*it, clip);
        }
        Walk(b.root, alpha, blocks, clip, b.order, out);
    }
}

}  // namespace engine
