/*
 * Keeps one remembered control as the keyboard focus, together with a flag for whether it shows.
 * Update reads the frame's keys from Input, so it has to run after Input::BeginFrame; it either
 * moves the focus over a freshly built list of usable controls or presses one. SetFocus also
 * mirrors the choice into EventSystem's selection. DrawFocus reads the same state later and draws
 * a ring around the control.
 */
#include "engine/ui/keyboard_navigation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/gfx/texture.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input.h"
#include "engine/ui/toggle.h"

namespace engine {
namespace {

// focus outlives shown: hiding keeps the control remembered, but Update then treats it as absent,
// so the next Tab starts from an end of the list.
struct NavState {
    Ref<Selectable> focus;
    bool shown = false;
};
NavState& N() {
    static NavState n;
    return n;
}

Vec2 CentreOf(const Selectable& s) {
    const RectTransform* rt = s.gameObject()->rectTransform();
    if (!rt) return Camera::WorldToCanvas(s.gameObject()->transform().position());
    return Camera::WorldToCanvas(rt->TransformPoint(rt->rect().center()));
}

bool Pressable(const Selectable* s) {
    return s && (dynamic_cast<const Button*>(s) || dynamic_cast<const Toggle*>(s));
}

// Reading order: top to bottom, then left to right (canvas y grows upwards).
std::vector<Selectable*> Candidates() {
    std::vector<Selectable*> out;
    // Reachable comes last because it costs a raycast; controls of another kind or not
    // interactable are dropped before it.
    for (Selectable* s : GameObject::FindObjectsOfType<Selectable>())
        if (Pressable(s) && s->IsInteractable() && KeyboardNavigation::Reachable(*s)) out.push_back(s);
    std::stable_sort(out.begin(), out.end(), [](Selectable* a, Selectable* b) {
        const Vec2 pa = CentreOf(*a), pb = CentreOf(*b);
        if (std::fabs(pa.y - pb.y) > 20.f) return pa.y > pb.y;
        return pa.x < pb.x;
    });
    return out;
}

// Update passes in a control that has just been checked as interactable and reachable.
void Activate(Selectable* s) {
    if (auto* b = dynamic_cast<Button*>(s)) {
        b->Press();
    } else if (auto* t = dynamic_cast<Toggle*>(s); t && t->IsInteractable()) {
        t->SetIsOn(!t->isOn());
    }
}

Selectable* Step(const std::vector<Selectable*>& list, Selectable* from, int delta) {
    if (list.empty()) return nullptr;
    auto it = std::find(list.begin(), list.end(), from);
    // With no usable starting point, Tab enters at the first control and Shift+Tab at the last.
    if (it == list.end()) return delta > 0 ? list.front() : list.back();
    const int n = static_cast<int>(list.size());
    const int i = static_cast<int>(it - list.begin());
    // The added n keeps the index from going negative. With three controls, stepping back from 0
    // gives (-1 % 3 + 3) % 3 = 2, the last one.
    return list[static_cast<std::size_t>(((i + delta) % n + n) % n)];
}

// The nearest control in a direction, favouring those straight ahead.
Selectable* Towards(const std::vector<Selectable*>& list, Selectable* from, Vec2 dir) {
    if (!from) return list.empty() ? nullptr : list.front();
    const Vec2 origin = CentreOf(*from);
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* s : list) {
        if (s == from) continue;
        const Vec2 d = CentreOf(*s) - origin;
        const float along = d.x * dir.x + d.y * dir.y;
        // Drops controls behind, level with, or barely ahead of the origin.
        if (along <= 1.f) continue;
        const float across = std::fabs(d.x * dir.y - d.y * dir.x);
        // Sideways distance counts double. Going right, a control at (100, 0) scores 100 and beats
        // one at (60, 30), which scores 60 + 2 * 30 = 120.
        const float score = along + 2.f * across;
        if (score < bestScore) {
            bestScore = score;
            best = s;
        }
    }
    // With nothing in that direction the focus stays where it is.
    return best ? best : from;
}

}  // namespace

bool KeyboardNavigation::Reachable(const Selectable& control) {
    GameObject* hit = EventSystem::RaycastTop(CentreOf(control));
    GameObject* self = control.gameObject();
    // A hit on a descendant counts too, such as a label lying over its button.
    return hit && (hit == self || hit->IsChildOf(self));
}

Selectable* KeyboardNavigation::focused() {
    auto& n = N();
    return n.shown ? n.focus.get() : nullptr;
}

// Null clears the focus, hides the ring and empties EventSystem's selection.
void KeyboardNavigation::SetFocus(Selectable* control) {
    auto& n = N();
    n.focus = control;
    n.shown = control != nullptr;
    EventSystem::SetSelectedGameObject(control ? control->gameObject() : nullptr);
}

void KeyboardNavigation::Hide() { N().shown = false; }

void KeyboardNavigation::Update() {
    auto& n = N();
    if (Input::GetMouseButtonDown(0) || Input::touchCount() > 0) n.shown = false;
    // A focus that was covered or switched off moves on with the next key.
    Selectable* current = n.focus.get();
    // Only the local pointer is cleared. The stored focus stays, so a control that is uncovered
    // before another key moves the focus is usable again.
    if (current && (!current->IsInteractable() || !Reachable(*current))) current = nullptr;

    const bool shift = Input::GetKey("left shift") || Input::GetKey("right shift");
    Vec2 dir{0, 0};
    int step = 0;
    if (Input::GetKeyDown("tab")) step = shift ? -1 : 1;
    // The arrows move a focus that Tab brought up; before that they belong to
    // screens that steer with them themselves (the pairs board).
    if (n.shown) {
        if (Input::GetKeyDown("up")) dir = {0, 1};
        if (Input::GetKeyDown("down")) dir = {0, -1};
        if (Input::GetKeyDown("left")) dir = {-1, 0};
        if (Input::GetKeyDown("right")) dir = {1, 0};
    }
    if (step != 0 || dir.x != 0 || dir.y != 0) {
        const auto list = Candidates();
        // Tab wins if an arrow went down in the same frame.
        Selectable* next = step != 0 ? Step(list, n.shown ? current : nullptr, step)
                                     : Towards(list, n.shown ? current : nullptr, dir);
        SetFocus(next);
        return;
    }
    if (Input::ConsumeKeyDown("return") || (n.shown && current && Input::ConsumeKeyDown("space"))) {
        if (n.shown && current) {
            Activate(current);
            return;
        }
        // Reached when Enter came without a usable focus. Candidates leaves out covered controls,
        // so a submit button under a popup is passed over; the first match in reading order is
        // pressed.
        for (Selectable* s : Candidates())
            if (auto* b = dynamic_cast<Button*>(s); b && b->submitOnEnter) {
                b->Press();
                return;
            }
    }
}

void KeyboardNavigation::DrawFocus(DrawList& out) {
    Selectable* s = focused();
    if (!s || !s->gameObject()->activeInHierarchy()) return;
    const RectTransform* rt = s->gameObject()->rectTransform();
    if (!rt) return;
    static const std::shared_ptr<Texture> white = [] {
        auto t = std::make_shared<Texture>(2, 2);
        t->Fill({255, 255, 255, 255});
        t->Apply();
        return t;
    }();
    const Rect r = rt->WorldRect();
    // A two-tone ring reads on light and dark backgrounds alike.
    const float unit = Camera::CanvasToWorld({1, 0}).x - Camera::CanvasToWorld({0, 0}).x;
    const float widths[2] = {8.f * unit, 4.f * unit};
    const Color colors[2] = {{1, 1, 1, 1}, {0.11f, 0.36f, 0.85f, 1}};
    // White goes first, then blue over its inner half. For a left edge at 100 and a unit of 1,
    // white spans 92 to 100 and blue 96 to 100, leaving four units of each.
    for (int k = 0; k < 2; ++k) {
        const float w = widths[k];
        const float x0 = r.xMin() - w, y0 = r.yMin() - w, x1 = r.xMax() + w, y1 = r.yMax() + w;
        const Rect bars[4] = {Rect::MinMax(x0, y0, x1, y0 + w), Rect::MinMax(x0, y1 - w, x1, y1),
                              Rect::MinMax(x0, y0, x0 + w, y1), Rect::MinMax(x1 - w, y0, x1, y1)};
        for (const Rect& b : bars) {
            const Vec3 q[4] = {{b.xMin(), b.yMin(), 0}, {b.xMin(), b.yMax(), 0}, {b.xMax(), b.yMax(), 0},
                               {b.xMax(), b.yMin(), 0}};
            out.Quad(white, q, Rect::MinMax(0, 0, 1, 1), colors[k]);
        }
    }
}

}  // namespace engine
