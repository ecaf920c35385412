/*
 * Moves the button focus by keyboard and presses the focused button, always within the scope
 * object a caller passes in. HandleKeys is the per-frame entry: it turns AxisDown into Move calls,
 * or the Submit key into a Submit call. The focus itself lives in the engine's EventSystem; the
 * one piece of state kept here is the last mouse position, used by PointerUsed.
 */
#include "pairs/pairs_focus.h"

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input.h"

namespace quiz::pairs_focus {

namespace {

// A negative x means no position has been sampled yet, so the first call of PointerUsed does not
// report a jump from here as movement.
engine::Vec2 lastMouse{-1, -1};

bool AnyDown(std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (engine::Input::GetKeyDown(k)) return true;
    return false;
}

// Distances are measured between the middles of rectangles, so buttons of different sizes compare
// fairly. Objects without a rectangle use their transform position.
engine::Vec2 Center(const engine::GameObject* o) {
    if (auto* rt = o->rectTransform()) {
        const engine::Rect r = rt->WorldRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    const engine::Vec3 p = o->transform().position();
    return {p.x, p.y};
}

std::vector<engine::GameObject*> Usable(const engine::GameObject* scope) {
    std::vector<engine::GameObject*> out;
    if (!scope) return out;
    for (engine::Button* b : scope->GetComponentsInChildren<engine::Button>())
        if (b->IsInteractable()) out.push_back(b->gameObject());
    return out;
}

}  // namespace

// Opposite keys pressed in the same frame cancel out in AxisDown, so "Horizontal" is then false.
// Unknown names give false too.
bool ButtonDown(const std::string& name) {
    if (name == "Submit") return AnyDown({"return", "space"});
    if (name == "Cancel") return AnyDown({"escape"});
    if (name == "Horizontal") return AxisDown().x != 0;
    if (name == "Vertical") return AxisDown().y != 0;
    return false;
}

engine::Vec2 AxisDown() {
    engine::Vec2 d{0, 0};
    if (AnyDown({"left", "a"})) d.x -= 1;
    if (AnyDown({"right", "d"})) d.x += 1;
    if (AnyDown({"up", "w"})) d.y += 1;
    if (AnyDown({"down", "s"})) d.y -= 1;
    return d;
}

// Each call overwrites the stored position, so a second call in the same frame no longer sees the
// movement. Call it once per frame and share the result.
bool PointerUsed() {
    const engine::Vec2 m = engine::Input::mousePosition();
    const bool moved = lastMouse.x >= 0 && (m.x != lastMouse.x || m.y != lastMouse.y);
    lastMouse = m;
    return moved || engine::Input::GetMouseButtonDown(0) || engine::Input::touchCount() > 0;
}

bool IsUsable(const engine::GameObject* object) {
    if (!object || !object->IsAlive()) return false;
    auto* b = object->GetComponent<engine::Button>();
    return b && b->IsInteractable();
}

engine::GameObject* FirstUsable(const engine::GameObject* scope) {
    auto all = Usable(scope);
    return all.empty() ? nullptr : all.front();
}

void Move(const engine::GameObject* scope, engine::Vec2 direction) {
    auto candidates = Usable(scope);
    if (candidates.empty()) return;
    engine::GameObject* current = engine::EventSystem::currentSelectedGameObject();
    // Focus that is dead, hidden or on another screen cannot serve as a starting point, so this
    // key press only brings the focus into scope.
    if (!current || !current->IsAlive() || !current->IsChildOf(scope) ||
        !current->activeInHierarchy()) {
        engine::EventSystem::SetSelectedGameObject(candidates.front());
        return;
    }
    const engine::Vec2 from = Center(current);
    engine::GameObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (engine::GameObject* c : candidates) {
        if (c == current) continue;
        const engine::Vec2 to = Center(c);
        const float dx = to.x - from.x, dy = to.y - from.y;
        // With a unit direction, this is the distance ahead and the cross product below is the
        // distance to the side. Candidates behind or level with the current button are dropped.
        const float along = dx * direction.x + dy * direction.y;
        if (along <= 0.5f) continue;
        const float across = std::fabs(dx * direction.y - dy * direction.x);
        // Straight ahead wins over a closer button off to the side.
        const float score = along + 2.f * across;
        if (score < bestScore) {
            bestScore = score;
            best = c;
        }
    }
    // With no candidate ahead, the focus stays where it is; it does not wrap around.
    if (best) engine::EventSystem::SetSelectedGameObject(best);
}

bool Submit(const engine::GameObject* scope) {
    engine::GameObject* current = engine::EventSystem::currentSelectedGameObject();
    // The focus is shared by all screens, so a button outside scope must not be pressed from here.
    if (!current || !current->IsAlive() || !scope || !current->IsChildOf(scope)) return false;
    auto* b = current->GetComponent<engine::Button>();
    if (!b || !b->IsInteractable()) return false;
    b->Press();
    return true;
}

bool HandleKeys(const engine::GameObject* scope) {
    const engine::Vec2 d = AxisDown();
    if (d.x != 0 || d.y != 0) {
        // A diagonal becomes two straight moves, the vertical one starting from wherever the
        // horizontal one landed. The press counts as handled even if the focus could not move, and
        // Submit is not looked at in that frame.
        if (d.x != 0) Move(scope, {d.x, 0});
        if (d.y != 0) Move(scope, {0, d.y});
        return true;
    }
    if (ButtonDown("Submit")) return Submit(scope);
    return false;
}

}  // namespace quiz::pairs_focus
