#pragma once
// What the reveal modes share about the question picture: the rectangle its
// sprite is drawn in (aspect kept), the action button's take-over, the bet guard.
#include "engine/core/math.h"
#include "engine/ui/button.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace quiz {

class PlaySession;

class RevealPicture {
public:
    // The rectangle, in the image's local units, that its sprite covers: the whole
    // rect, or the centred part of it that keeps the sprite's shape.
    static engine::Rect ShownRect(const engine::Image& image);
    // The same rectangle in world units.
    static engine::Rect ShownWorldRect(const engine::Image& image);
    // A child of `image` laid exactly over its shown rectangle (created when missing).
    static engine::GameObject* Overlay(engine::Image& image, const char* name);
    // Replaces the action button's clicks with `owner`'s `press`, shows `price` on its price text.
    template <class Owner>
    static void TakeOverAction(engine::Button* action, engine::Text* priceText, int price, Owner* owner,
                               void (Owner::*press)()) {
        ShowPrice(priceText, price);
        if (!action) return;
        action->onClick.RemoveAllListeners();
        engine::OnClick(action, owner, [press](Owner& o) { (o.*press)(); });
    }
    static void ShowPrice(engine::Text* priceText, int price);
    // With bets on, an option question's reveal waits until the options are out.
    static bool BetGuardHolds(const PlaySession& session);
};

}  // namespace quiz
