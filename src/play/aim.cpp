/*
 * Moves an object from point to point between the sides of a rectangle. Advance steps towards
 * moveToPoint; on arrival it turns to the next side and PickTarget draws a random point there.
 * OnStart has to supply the two corners first, because until then corners and target have their
 * default of zero.
 */
#include "play/aim.h"

#include <cmath>

#include "core/game_controller.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

namespace quiz {

void Aim::OnStart(engine::Vec2 left, engine::Vec2 right) {
    leftBounds = left;
    rightBounds = right;
    // This is two thirds of the width, not half: corners at x -3 and 3 give 6 / 1.5 = 4.
    sideHalfSizeX = std::abs(right.x - left.x) / 1.5f;
    sideHalfSizeY = std::abs(right.y - left.y) / 1.5f;
    if (auto* gc = GameController::Instance(); gc && gc->IsSettingsReady()) speed = gc->AimSpeed();
    // Sides are numbered 1 bottom, 2 right, 3 top, 4 left, so the first target lies on the right
    // edge.
    currentSide = 2;
    PickTarget();
}

void Aim::PickTarget() {
    const float bottom = leftBounds.y, top = rightBounds.y, left = leftBounds.x, right = rightBounds.x;
    const engine::Vec3 p = transform().position();
    const bool nearTop = std::abs(top - p.y) < std::abs(p.y - bottom);
    const bool nearRight = std::abs(right - p.x) < std::abs(p.x - left);
    auto along = [](float a, float b) { return engine::Random::Range(std::min(a, b), std::max(a, b)); };
    switch (currentSide) {
        case 1:
        case 3: {
            // The current height picks the stretch of the edge. With x from -3 to 3 and a stretch
            // of 4, a sight near the top aims between -1 and 3, otherwise between -3 and 1.
            const float x = nearTop ? along(right - sideHalfSizeX, right) : along(left, left + sideHalfSizeX);
            moveToPoint = {x, currentSide == 1 ? bottom : top};
            break;
        }
        default: {
            const float y = nearRight ? along(bottom, bottom + sideHalfSizeY) : along(top - sideHalfSizeY, top);
            moveToPoint = {currentSide == 2 ? right : left, y};
            break;
        }
    }
}

void Aim::Update() { Advance(engine::Time::deltaTime()); }

void Aim::Advance(float dt) {
    const engine::Vec3 p = transform().position();
    const engine::Vec2 at{p.x, p.y};
    const engine::Vec2 d = moveToPoint - at;
    if (d.x * d.x + d.y * d.y < 1e-10f) {
        // 1 leads to 2 and 4 wraps round to 1. The sight does not move in this call; travel goes
        // on with the next one.
        currentSide = currentSide % 4 + 1;
        PickTarget();
        return;
    }
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    const float step = speed * dt;
    // A long frame lands exactly on the target instead of passing it. The arrival test above also
    // keeps len from being zero in the division.
    const engine::Vec2 next = step >= len ? moveToPoint : at + d * (step / len);
    transform().SetPosition({next.x, next.y, 0});
}

void Aim::Describe(engine::Fields& f) { f.Field("speed", &Aim::speed); }

ENGINE_COMPONENT(Aim);

}  // namespace quiz
