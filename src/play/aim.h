#pragma once
// The moving sight of the planks mode: it runs along the edges of the aim area,
// side after side, to a fresh random point each time, until the player shoots.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"

namespace quiz {

class Aim : public engine::Component {
public:
    float speed = 6;
    engine::Vec2 leftBounds{0, 0}, rightBounds{0, 0};
    engine::Vec2 moveToPoint{0, 0};
    std::int32_t currentSide = 2;
    float sideHalfSizeX = 0, sideHalfSizeY = 0;

    void OnStart(engine::Vec2 left, engine::Vec2 right);
    void Update() override;
    // Moves the sight by `dt` seconds of travel (Update uses the frame time).
    void Advance(float dt);
    // A new target on the edge of `currentSide`.
    void PickTarget();

    static void Describe(engine::Fields& f);
};

}  // namespace quiz
