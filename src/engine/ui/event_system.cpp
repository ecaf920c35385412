#include "engine/ui/event_system.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_tree.h"

namespace engine {
namespace {

// clickHandler is kept apart from data.pointerPress because the down event and the click may
// belong to different objects, such as a child that handles the press inside a parent that handles
// the click.
struct PointerState {
    PointerEventData data;
    bool pressed = false;
    Ref<GameObject> clickHandler;
};

struct EsState {
    float dragThreshold = 10;
    float minimumTarget = 0;
    std::map<int, PointerState> pointers;
    Ref<GameObject> selected;
    bool overUi = false;
};
// The one state behind all the static methods, created at first use.
EsState& S() {
    static EsState s;
    return s;
}

template <class I>
I* HandlerOn(GameObject* o) {
    // Inactive objects and disabled components do not handle events, so FindHandler passes over
    // them and goes on to an ancestor.
    if (!o || !o->IsAlive() || !o->activeInHierarchy()) return nullptr;
    for (Component* c : o->components()) {
        if (!c->IsAlive() || !c->enabled()) continue;
        if (auto* h = dynamic_cast<I*>(c)) return h;
    }
    return nullptr;
}

// The object itself or its closest ancestor that handles I.
template <class I>
GameObject* FindHandler(GameObject* o) {
    for (; o; o = o->parent())
        if (HandlerOn<I>(o)) return o;
    return nullptr;
}

// Every handler of I on the object gets the event (a button and a component
// that animates its press both hear the press). Handlers may destroy anything,
// so each call re-checks its target and the component.
template <class I, class F>
bool Send(const Ref<GameObject>& target, F&& call) {
    GameObject* o = target.get();
    if (!HandlerOn<I>(o)) return false;
    // The handlers are gathered before the first call, since a handler may add or remove
    // components and upset a loop over the live list.
    std::vector<Ref<Component>> handlers;
    for (Component* c : o->components())
        if (c->IsAlive() && c->enabled() && dynamic_cast<I*>(c)) handlers.emplace_back(c);
    for (const Ref<Component>& c : handlers) {
        if (!target || !target->activeInHierarchy() || !c || !c->enabled()) continue;
        call(*dynamic_cast<I*>(c.get()));
    }
    return true;
}

void UpdateHover(PointerState& p, GameObject* hit) {
    GameObject* old = p.data.pointerEnter.get();
    if (old == hit) return;
    // Exit the old chain, enter the new one (only where they differ).
    for (GameObject* o = old; o; o = o->parent()) {
        // Stops at the first ancestor both chains share. Moving from panel/a to panel/b exits a
        // and enters b, while panel hears nothing.
        if (hit && hit->IsChildOf(o)) break;
        Send<IPointerExitHandler>(Ref<GameObject>(o), [&](IPointerExitHandler& h) { h.OnPointerExit(p.data); });
    }
    // Set between the two loops: exit handlers still see the old object in pointerEnter, enter
    // handlers the new one.
    p.data.pointerEnter = hit;
    for (GameObject* o = hit; o; o = o->parent()) {
        if (old && old->IsChildOf(o)) break;
        Send<IPointerEnterHandler>(Ref<GameObject>(o), [&](IPointerEnterHandler& h) { h.OnPointerEnter(p.data); });
    }
}

bool InsideClip(const UiItem& it, Vec3 world) {
    return !it.clipped || (world.x >= it.clip.xMin() && world.x <= it.clip.xMax() && world.y >= it.clip.yMin() &&
                           world.y <= it.clip.yMax());
}

// A pressable control that would take a press on its graphic.
Selectable* PressableOn(GameObject* o) {
    GameObject* handler = FindHandler<IPointerClickHandler>(o);
    if (!handler) return nullptr;
    auto* selectable = handler->GetComponent<Selectable>();
    return selectable && selectable->enabled() && selectable->IsInteractable() ? selectable : nullptr;
}

// What a press at `canvasPosition` lands on. A fingertip is wider than a small
// icon: a press that lands on nothing pressable but within the minimum target
// size around a small control goes to that control, the nearest one if several
// compete. Only controls drawn above what the press landed on qualify, so a
// popup's blocker still keeps the screen under it out of reach.
GameObject* PressTarget(Vec2 canvasPosition) {
    std::vector<UiItem> items;
    CollectUiItems(items);
    const Vec3 world = Camera::CanvasToWorld(canvasPosition);
    int top = -1;
    for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
        const UiItem& it = items[i];
        Graphic* g = it.graphic;
        if (!g || !g->raycastTarget() || !it.blocksRaycasts || !InsideClip(it, world)) continue;
        if (!g->Raycast(world.xy())) continue;
        top = i;
        break;
    }
    GameObject* exact = top >= 0 ? items[top].graphic->gameObject() : nullptr;
    const float minimum = S().minimumTarget;
    if (minimum <= 0 || (exact && PressableOn(exact))) return exact;
    // Canvas units to world units (the camera scales both axes alike).
    const float half = (Camera::CanvasToWorld({minimum, 0}).x - Camera::CanvasToWorld({0, 0}).x) / 2;
    GameObject* best = nullptr;
    float bestDistance = 0;
    for (int i = static_cast<int>(items.size()) - 1; i > top; --i) {
        const UiItem& it = items[i];
        Graphic* g = it.graphic;
        if (!g || !g->raycastTarget() || !it.blocksRaycasts || !InsideClip(it, world)) continue;
        const RectTransform* rt = g->gameObject()->rectTransform();
        if (!rt || !PressableOn(g->gameObject())) continue;
        const Rect r = rt->WorldRect();
        const float cx = r.x + r.width / 2, cy = r.y + r.height / 2;
        const float hx = std::max(r.width / 2, half), hy = std::max(r.height / 2, half);
        if (std::abs(world.x - cx) > hx || std::abs(world.y - cy) > hy) continue;
        const float d = (world.x - cx) * (world.x - cx) + (world.y - cy) * (world.y - cy);
        if (!best || d < bestDistance) {
            best = g->gameObject();
            bestDistance = d;
        }
    }
    return best ? best : exact;
}

}  // namespace

float EventSystem::minimumTargetSize() { return S().minimumTarget; }
void EventSystem::SetMinimumTargetSize(float canvasUnits) { S().minimumTarget = std::max(0.f, canvasUnits); }

float EventSystem::dragThreshold() { return S().dragThreshold; }
void EventSystem::SetDragThreshold(float units) { S().dragThreshold = std::max(0.f, units); }

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 canvasPosition) {
    static std::vector<UiItem> items;  // kept between calls
    CollectUiItems(items);
    const Vec3 world = Camera::CanvasToWorld(canvasPosition);
    std::vector<RaycastResult> hits;
    for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
        const UiItem& it = items[i];
        Graphic* g = it.graphic;
        if (!g || !g->raycastTarget() || !it.blocksRaycasts) continue;
        if (it.clipped && !(world.x >= it.clip.xMin() && world.x <= it.clip.xMax() && world.y >= it.clip.yMin() &&
                            world.y <= it.clip.yMax()))
            continue;
        if (!g->Raycast(world.xy())) continue;
        hits.push_back({g->gameObject(), g, it.sortingOrder, i, world});
    }
    return hits;
}

GameObject* EventSystem::RaycastTop(Vec2 canvasPosition) {
    auto hits = RaycastAll(canvasPosition);
    return hits.empty() ? nullptr : hits.front().gameObject.get();
}

bool EventSystem::IsPointerOverGameObject() { return S().overUi; }

GameObject* EventSystem::currentSelectedGameObject() { return S().selected.get(); }
void EventSystem::SetSelectedGameObject(GameObject* object) { S().selected = object; }

void EventSystem::ProcessPointerDown(int pointerId, Vec2 pos) {
    auto& s = S();
    PointerState& p = s.pointers[pointerId];
    p = PointerState{};
    p.data.pointerId = pointerId;
    p.data.position = p.data.pressPosition = pos;
    p.pressed = true;
    p.data.eligibleForClick = true;
    GameObject* hit = PressTarget(pos);
    p.data.worldPosition = Camera::CanvasToWorld(pos);
    s.overUi = hit != nullptr;
    UpdateHover(p, hit);
    p.data.rawPointerPress = hit;
    if (!hit) {
        s.selected = nullptr;
        return;
    }
    p.data.pointerDrag = FindHandler<IDragHandler>(hit);
    Send<IInitializePotentialDragHandler>(p.data.pointerDrag, [&](IInitializePotentialDragHandler& h) {
        h.OnInitializePotentialDrag(p.data);
    });
    GameObject* down = FindHandler<IPointerDownHandler>(hit);
    p.clickHandler = FindHandler<IPointerClickHandler>(hit);
    p.data.pointerPress = down ? down : p.clickHandler.get();
    if (down) Send<IPointerDownHandler>(Ref<GameObject>(down), [&](IPointerDownHandler& h) { h.OnPointerDown(p.data); });
}

void EventSystem::ProcessPointerMove(int pointerId, Vec2 pos) {
    auto& s = S();
    PointerState& p = s.pointers[pointerId];
    p.data.pointerId = pointerId;
    // Must come before position is overwritten, or delta would be zero.
    p.data.delta = pos - p.data.position;
    p.data.position = pos;
    if (!p.pressed) {
        GameObject* hit = RaycastTop(pos);
        s.overUi = hit != nullptr;
        UpdateHover(p, hit);
        return;
    }
    // Measured from the press point, not the last position, so slow moves add up. With a threshold
    // of 10, a distance of exactly 10 is still a click and 10.5 is not.
    if (!p.data.dragging && Vec2::Distance(pos, p.data.pressPosition) > s.dragThreshold) {
        // A press that travelled is no longer a click, whether or not anything drags.
        p.data.eligibleForClick = false;
        if (p.data.pointerDrag) {
            p.data.dragging = true;
            Send<IBeginDragHandler>(p.data.pointerDrag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p.data); });
        }
    }
    // The move that crosses the threshold sends both the begin and the first drag event.
    if (p.data.dragging) Send<IDragHandler>(p.data.pointerDrag, [&](IDragHandler& h) { h.OnDrag(p.data); });
}

void EventSystem::ProcessPointerUp(int pointerId, Vec2 pos) {
    auto& s = S();
    auto found = s.pointers.find(pointerId);
    if (found == s.pointers.end() || !found->second.pressed) return;
    if (pos.x != found->second.data.position.x || pos.y != found->second.data.position.y)
        ProcessPointerMove(pointerId, pos);
    PointerState p = std::move(s.pointers[pointerId]);
    s.pointers.erase(pointerId);
    p.pressed = false;
    Send<IPointerUpHandler>(p.data.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
    GameObject* hit = PressTarget(pos);
    if (p.data.eligibleForClick && p.clickHandler && FindHandler<IPointerClickHandler>(hit) == p.clickHandler.get()) {
        p.data.clickCount = 1;
        Send<IPointerClickHandler>(p.clickHandler, [&](IPointerClickHandler& h) { h.OnPointerClick(p.data); });
    }
    if (p.data.dragging) Send<IEndDragHandler>(p.data.pointerDrag, [&](IEndDragHandler& h) { h.OnEndDrag(p.data); });
    // Touches leave the screen; the mouse stays where it is.
    if (pointerId >= 0) UpdateHover(p, nullptr);
    else s.pointers[pointerId].data.pointerEnter = p.data.pointerEnter;
}

void EventSystem::ProcessScroll(Vec2 pos, Vec2 delta) {
    GameObject* hit = RaycastTop(pos);
    PointerEventData e;
    e.position = pos;
    e.scrollDelta = delta;
    e.pointerEnter = hit;
    GameObject* h = FindHandler<IScrollHandler>(hit);
    if (!h && hit) {
        // Over a gap between a list's rows the top hit is the frame around the
        // list; the wheel still belongs to the scroll view under the pointer.
        const Vec3 world = Camera::CanvasToWorld(pos);
        for (ScrollRect* view : GameObject::FindObjectsOfType<ScrollRect>()) {
            // Only views beneath the hit object count; if several contain the point, the last one
            // found gets the wheel.
            if (!view->isActiveAndEnabled() || !view->gameObject()->IsChildOf(hit)) continue;
            if (!view->ViewportWorldRect().Contains({world.x, world.y})) continue;
            h = view->gameObject();
        }
    }
    if (h) Send<IScrollHandler>(Ref<GameObject>(h), [&](IScrollHandler& sh) { sh.OnScroll(e); });
}

// Drops presses and drags silently: no up, exit or end-drag event is sent. The drag threshold is
// kept.
void EventSystem::Reset() {
    auto& s = S();
    s.pointers.clear();
    s.selected = nullptr;
    s.overUi = false;
}

}  // namespace engine
