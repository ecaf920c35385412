#pragma once
// What the reveal modes share about the question picture: the rectangle its
// sprite is drawn in (aspect kept), the action button's take-over, the bet guard.
#include <functional>

#include "engine/core/math.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace quiz {

class RevealPicture {
public:
    // The rectangle, in the image's local units, that its sprite covers: the whole
    // rect, or the centred part of it that keeps the sprite's shape.
    static engine::Rect ShownRect(const engine::Image& image);
    // The same rectangle in world units.
    static engine::Rect ShownWorldRect(const engine::Image& image);
    // A child of `image` laid exactly over its shown rectangle (created when missing).
    static engine::GameObject* Overlay(engine::Image& image, const char* name);
    // Replaces the action button's clicks with `press`, shows `price` on its price text.
    static void TakeOverAction(engine::Button* action, engine::Text* priceText, int price,
                               std::function<void()> press);
    // With bets on, an option question's reveal waits until the options are out.
    static bool BetGuardHolds();
};

}  // namespace quiz
