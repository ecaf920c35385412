/*
 * Flattens the live UI into one list of items, back to front, each carrying the alpha, raycast
 * flag, clip and order it inherited. Particles with no canvas above them go in first; then root
 * canvases, and nested ones that sort on their own, are gathered as batches, sorted by order and
 * walked depth first. The walk skips a nested canvas that has its own batch, so both steps share
 * one test; if they differed, a subtree would be listed twice or lost. The scratch vectors are
 * static, so calls must not overlap.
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

// While on is false nothing is clipped and rect has no meaning.
struct Clip {
    bool on = false;
    Rect rect;
};

Clip Intersect(Clip a, Rect r) {
    if (!a.on) return {true, r};
    const float x0 = std::max(a.rect.xMin(), r.xMin()), y0 = std::max(a.rect.yMin(), r.yMin());
    const float x1 = std::min(a.rect.xMax(), r.xMax()), y1 = std::min(a.rect.yMax(), r.yMax());
    // Disjoint rects collapse to zero size instead of going negative: 0..100 against 150..200
    // gives x0 = 150 and x1 = 100, and the max makes it 150..150. The clip stays on, so nothing
    // shows.
    return {true, Rect::MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1))};
}

bool Enabled(const Component* c) { return c && c->IsAlive() && c->enabled(); }

// The first alive component of each kind the walk asks about, in one pass.
struct Roles {
    CanvasGroup* group = nullptr;
    RectMask2D* mask = nullptr;
    ScrollRect* scroll = nullptr;
    Canvas* canvas = nullptr;
};

// A null object gives empty roles, so callers may pass the parent of a top object. A disabled
// component still fills its slot, which is why users of the result test Enabled.
Roles RolesOf(const GameObject* o) {
    Roles r;
    if (!o) return r;
    for (Component* c : o->components()) {
        const unsigned k = c->UiRoles();
        if (!k || !c->IsAlive()) continue;
        if ((k & Component::kUiCanvasGroup) && !r.group) r.group = static_cast<CanvasGroup*>(c);
        if ((k & Component::kUiRectMask) && !r.mask) r.mask = static_cast<RectMask2D*>(c);
        if ((k & Component::kUiScrollRect) && !r.scroll) r.scroll = static_cast<ScrollRect*>(c);
        if ((k & Component::kUiCanvas) && !r.canvas) r.canvas = static_cast<Canvas*>(c);
    }
    return r;
}

// The clip an object puts on its subtree: a rect mask, or being a scroll view's
// viewport (its own or its parent's).
Clip OwnClip(const GameObject* o, const Roles& own, const ScrollRect* parentScroll, Clip clip) {
    RectTransform* rt = o->rectTransform();
    if (!rt) return clip;
    if (Enabled(own.mask)) clip = Intersect(clip, rt->WorldRect());
    if (Enabled(own.scroll) && own.scroll->viewport() == rt) clip = Intersect(clip, rt->WorldRect());
    if (Enabled(parentScroll) && parentScroll->viewport() == rt) clip = Intersect(clip, rt->WorldRect());
    return clip;
}

// A nested canvas that sorts on its own is drawn in its own batch.
bool OverridesSorting(const GameObject* o, const Roles& own) {
    return Enabled(own.canvas) && own.canvas->overrideSorting() && o->parent() &&
           o->parent()->GetComponentInParent<Canvas>();
}

// State is passed by value, so what one child changes reaches its own subtree but not its
// siblings.
void Walk(const GameObject* o, const ScrollRect* parentScroll, bool batchRoot, float alpha, bool blocks, Clip clip,
          int order, std::vector<UiItem>& out) {
    if (!o->IsAlive() || !o->activeSelf()) return;
    const Roles own = RolesOf(o);
    // batchRoot keeps a batch's own root from being skipped here, since it passes the same test.
    if (!batchRoot && OverridesSorting(o, own)) return;
    if (Enabled(own.group)) {
        // Under an inherited 0.5, a group of 0.5 gives 0.25, or 0.5 if it ignores its parents.
        alpha = own.group->ignoreParentGroups() ? own.group->alpha() : alpha * own.group->alpha();
        blocks = (own.group->ignoreParentGroups() ? true : blocks) && own.group->blocksRaycasts();
    }
    // Clipped before the items are added, so a mask also cuts graphics on its own object.
    clip = OwnClip(o, own, parentScroll, clip);
    for (Component* c : o->components()) {
        const unsigned k = c->UiRoles();
        if (!(k & (Component::kUiGraphic | Component::kUiParticles)) || !Enabled(c)) continue;
        UiItem item{nullptr, nullptr, alpha, blocks, clip.on, clip.rect, order};
        if (k & Component::kUiGraphic)
            item.graphic = static_cast<Graphic*>(c);
        else
            item.particles = static_cast<ParticleSystem*>(c);
        out.push_back(item);
    }
    for (const GameObject* child : o->children()) Walk(child, own.scroll, false, alpha, blocks, clip, order, out);
}

struct Batch {
    int order;
    size_t seq;
    GameObject* root;
};

}  // namespace

void CollectUiItems(std::vector<UiItem>& out) {
    out.clear();
    // Kept from frame to frame: the walk runs every frame and should not allocate.
    static std::vector<Component*> found;
    static std::vector<Batch> batches;
    static std::vector<const GameObject*> chain;
    found.clear();
    batches.clear();
    GameObject::FindComponentsWithRoles(Component::kUiParticles | Component::kUiCanvas, found);
    // Particles outside any canvas are in the world, behind the UI.
    for (Component* c : found) {
        if (!(c->UiRoles() & Component::kUiParticles)) continue;
        auto* ps = static_cast<ParticleSystem*>(c);
        // Added before any batch, so these stay behind even a canvas with a negative order.
        if (Enabled(ps) && !ps->GetComponentInParent<Canvas>()) out.push_back({nullptr, ps, 1, false, false, {}, 0});
    }
    size_t seq = 0;
    for (Component* comp : found) {
        if (!(comp->UiRoles() & Component::kUiCanvas)) continue;
        auto* c = static_cast<Canvas*>(comp);
        if (!Enabled(c)) continue;
        GameObject* o = c->gameObject();
        const bool root = !o->parent() || !o->parent()->GetComponentInParent<Canvas>();
        if (root || OverridesSorting(o, RolesOf(o))) batches.push_back({c->effectiveSortingOrder(), seq++, o});
    }
    // Few batches, mostly in order already: an insertion sort keeps equal orders
    // in scene order, as a stable sort would, without a buffer of its own.
    for (std::size_t i = 1; i < batches.size(); ++i)
        for (std::size_t j = i; j > 0 && batches[j].order < batches[j - 1].order; --j) std::swap(batches[j], batches[j - 1]);
    for (const Batch& b : batches) {
        float alpha = 1;
        bool blocks = true;
        Clip clip;
        const ScrollRect* parentScroll = nullptr;
        if (GameObject* p = b.root->parent()) {
            // Resolved from the parent, because Walk applies the root's own group; starting at the
            // root would count its alpha twice.
            const CanvasGroup::State s = CanvasGroup::Resolve(p);
            alpha = s.alpha;
            blocks = s.blocksRaycasts;
            chain.clear();
            // Gathered upwards, then read in reverse so clips narrow from the outermost ancestor
            // inwards, as in Walk.
            for (const GameObject* a = p; a; a = a->parent()) chain.push_back(a);
            for (auto it = chain.rbegin(); it != chain.rend(); ++it)
                clip = OwnClip(*it, RolesOf(*it), RolesOf((*it)->parent()).scroll, clip);
            parentScroll = RolesOf(p).scroll;
        }
        Walk(b.root, parentScroll, true, alpha, blocks, clip, b.order, out);
    }
}

}  // namespace engine
