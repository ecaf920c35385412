/*
 * Builds the teaching card in code over the current question and takes it down again. Show opens
 * only when the screen is free, then registers the card in the play session's parts, where IsOpen
 * and Close look it up. The panel is laid out downwards from the flag, whose fitted height shifts
 * the text lines under it and sets the height left for the map. The caller's callback waits on the
 * component until Close runs it.
 */
#include "play/teaching_card.h"

#include "play/play_session.h"

#include <algorithm>

#include "content/country_content.h"
#include "content/flag_sprites.h"
#include "core/sounds_controller.h"
#include "core/title_case.h"
#include "core/ui_utils.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/gfx/sprite.h"
#include "engine/services/translation.h"
#include "play/country_source.h"
#include "popups/generic_popup_controller.h"
#include "loading/game_startup.h"
#include "presentation/map_view.h"
#include "presentation/ui_boxes.h"

namespace quiz {

ENGINE_COMPONENT(TeachingCard);

namespace {

using engine::GameObject;
using engine::TextAnchor;
using namespace UiBoxes;

// Looks for an exact match on the country. A place without a pair gives an empty string, and the
// card then leaves its capital line blank.
std::string CapitalOf(const std::string& place) {
    for (const auto& [country, capital] : PlayCountrySource().uniquePairs)
        if (country == place) return capital;
    return {};
}

}  // namespace

bool TeachingCard::IsOpen() {
    const PlaySession* session = PlaySession::OnScreen();
    return session && session->parts.teachingCard;
}

bool TeachingCard::Show(const std::string& place, const std::string& picked, std::function<void()> onClose) {
    GameObject* root = UiUtils::getRootTransform();
    // Nothing has been built yet, so a refusal leaves the screen as it was. The callback is
    // dropped without being called, and the caller has to carry on by itself.
    if (!root || place.empty() || IsOpen()) return false;
    if (auto* popups = GameStartup::popup(); popups && popups->IsShowing()) return false;

    GameObject* screen = Stretch(root, "TeachingCard");
    auto* card = screen->AddComponent<TeachingCard>();
    card->onClose_ = std::move(onClose);
    PlaySession::Of(*root).parts.teachingCard = card;
    // The dimmed question behind takes no taps; the card takes the one that goes on.
    Paint(screen, {0, 0, 0, 0.6f})->SetRaycastTarget(true);

    GameObject* panel = Box(screen, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {940, 1320});
    Paint(panel, kCard, "_ui/panel", true);
    engine::Button* close = Clickable(panel);
    close->submitOnEnter = true;  // Enter reaches it through the keyboard navigation
    engine::OnClick(close, card, [](TeachingCard&) { Close(); });
    Label(Box(panel, "Title", {0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-80, 80}), engine::Translation::Get("ui_teach_title"),
          48, kMuted, TextAnchor::MiddleCenter, true);

    auto sprite = LoadFlag(place, 240);
    // The flag is fitted into 520 by 240 with its proportions kept: an aspect of 1.5 gives 360 by
    // 240, while 2.6 would be 624 wide and becomes 520 by 200. A missing sprite or a zero height
    // counts as 1.5.
    const float aspect = sprite && sprite->rect().height > 0 ? sprite->rect().width / sprite->rect().height : 1.5f;
    const engine::Vec2 flagSize{std::min(520.f, 240 * aspect), std::min(240.f, 520 / aspect)};
    GameObject* frame = Box(panel, "Flag", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -140}, {flagSize.x + 6, flagSize.y + 6});
    Paint(frame, kTrack);
    Paint(Stretch(frame, "Picture", 3), engine::Color::White())->SetSprite(sprite);

    // Distance from the panel's top to the name line. A flag 240 high gives 410 and leaves the map
    // 1320 - 410 - 420 = 490; a flag 200 high gives 370 and a map of 530.
    const float below = 140 + flagSize.y + 30;
    Label(Box(panel, "Name", {0, 1}, {1, 1}, {0.5f, 1}, {0, -below}, {-80, 96}), ShownName(place), 64, kInk,
          TextAnchor::MiddleCenter, true);
    const std::string capital = CapitalOf(place);
    Label(Box(panel, "Capital", {0, 1}, {1, 1}, {0.5f, 1}, {0, -below - 100}, {-80, 64}),
          capital.empty() ? std::string() : Term("ui_teach_capital", ShownName(capital)), 42, kInk,
          TextAnchor::MiddleCenter, false);
    Label(Box(panel, "Picked", {0, 1}, {1, 1}, {0.5f, 1}, {0, -below - 170}, {-80, 56}),
          picked.empty() || picked == place ? std::string() : Term("ui_teach_picked", ShownName(picked)), 36, kMuted,
          TextAnchor::MiddleCenter, false);

    // The locator: the right place highlighted, the picked one marked in its own colour.
    GameObject* holder = Box(panel, "Map", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 150}, {860, 1320 - below - 240 - 150 - 30});
    auto* map = holder->AddComponent<MapView>();
    // The map takes no input of its own, so a tap on it still reaches the panel's button and
    // closes the card.
    map->SetInteractive(false);
    map->SetRaycastTarget(false);
    map->SetHighlight(place);
    const MapPlace* right = map->map() ? map->map()->Find(place) : nullptr;
    // Null when nothing was picked, when the pick is the right place, or when the map does not
    // know it; the view then centres on the right place alone.
    const MapPlace* wrong = !picked.empty() && picked != place && map->map() ? map->map()->Find(picked) : nullptr;
    if (right && wrong) {
        // Both in view, with a margin, however far apart they lie.
        map->SetMarked(picked);
        const engine::Rect& a = right->bounds;
        const engine::Rect& b = wrong->bounds;
        engine::Rect both = engine::Rect::MinMax(std::min(a.xMin(), b.xMin()), std::min(a.yMin(), b.yMin()),
                                                 std::max(a.xMax(), b.xMax()), std::max(a.yMax(), b.yMax()));
        // A quarter of the longer side is added all round: bounds of 400 by 200 get 100 on each
        // side and become 600 by 400.
        const float pad = 0.25f * std::max(both.width, both.height);
        map->FitTo(engine::Rect::MinMax(both.xMin() - pad, both.yMin() - pad, both.xMax() + pad, both.yMax() + pad));
    } else {
        map->CentreOn(place);
    }

    Label(Box(panel, "GoOn", {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {-80, 80}), engine::Translation::Get("ui_teach_go_on"),
          42, kAccent, TextAnchor::MiddleCenter, true);
    engine::Log::Info("Teaching card: " + place + (picked.empty() ? "" : " (picked " + picked + ")"));
    return true;
}

void TeachingCard::Close() {
    PlaySession* session = PlaySession::OnScreen();
    TeachingCard* card = session ? session->parts.teachingCard.get() : nullptr;
    if (!card) return;
    // The session forgets the card and the callback is moved out before the object is destroyed.
    // The callback runs last, needs nothing from the card, and finds IsOpen already false if it
    // opens another one.
    session->parts.teachingCard = {};
    auto then = std::move(card->onClose_);
    card->onClose_ = nullptr;
    PlaySound("blup");
    GameObject::Destroy(card->gameObject());
    if (then) then();
}


}  // namespace quiz
