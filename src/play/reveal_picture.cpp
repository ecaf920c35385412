/*
 * Works out where a sprite really appears inside its image and lays overlays on that area.
 * ShownRect does the fitting in local units; ShownWorldRect and Overlay build on it. The remaining
 * methods write the price text and tell whether bets hold a reveal back.
 */
#include "play/reveal_picture.h"

#include <algorithm>

#include "core/game_controller.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "play/chose_an_answer_manager.h"
#include "play/level_state_controller.h"
#include "play/play_session.h"

namespace quiz {

engine::Rect RevealPicture::ShownRect(const engine::Image& image) {
    const auto* rt = image.gameObject()->rectTransform();
    engine::Rect r = rt ? rt->rect() : engine::Rect{};
    const auto& sprite = image.sprite();
    if (!image.preserveAspect() || !sprite) return r;
    const engine::Vec2 ns = sprite->rect().size();
    if (ns.x <= 0 || ns.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    // The smaller ratio fits both sides: a 200x100 sprite in a 400x300 rect scales by 2 to
    // 400x200, leaving 50 units above and below.
    const float s = std::min(r.width / ns.x, r.height / ns.y);
    const engine::Vec2 size = ns * s;
    return {r.x + (r.width - size.x) * 0.5f, r.y + (r.height - size.y) * 0.5f, size.x, size.y};
}

engine::Rect RevealPicture::ShownWorldRect(const engine::Image& image) {
    const engine::Rect local = ShownRect(image);
    const auto& t = image.gameObject()->transform();
    const engine::Vec3 a = t.TransformPoint({local.xMin(), local.yMin(), 0});
    const engine::Vec3 b = t.TransformPoint({local.xMax(), local.yMax(), 0});
    // The corners are sorted because a mirrored transform can swap them, which would give a
    // negative size.
    return engine::Rect::MinMax(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

engine::GameObject* RevealPicture::Overlay(engine::Image& image, const char* name) {
    engine::GameObject* host = image.gameObject();
    engine::GameObject* o = host->FindChild(name);
    // An existing child of that name is reused and laid out again, so repeated calls don't pile up
    // overlays.
    if (!o) o = engine::GameObject::Create(name, host, true);
    auto* rt = o->rectTransform();
    const auto* hostRt = host->rectTransform();
    if (!rt || !hostRt) return o;
    // Anchored at the host's centre so the overlay keeps its place when the host moves.
    const engine::Rect shown = ShownRect(image);
    const engine::Rect whole = hostRt->rect();
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    // Distance between the two centres: zero while the sprite sits centred in the host's rect.
    rt->SetAnchoredPosition(shown.center() - whole.center());
    rt->SetSizeDelta(shown.size());
    return o;
}

void RevealPicture::ShowPrice(engine::Text* priceText, int price) {
    if (priceText) priceText->SetText(std::to_string(price));
}

bool RevealPicture::BetGuardHolds(const PlaySession& session) {
    auto* gc = GameController::Instance();
    if (!gc || !gc->UseBets()) return false;
    // The guard applies only with at least three wrong answers; a missing options part counts as
    // options not yet shown.
    if (session.question.currentLevel.wrongAnswers.size() < 3) return false;
    return !(session.parts.options && session.parts.options->optionsShowed());
}

}  // namespace quiz
