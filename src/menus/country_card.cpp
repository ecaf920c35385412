#include "menus/country_card.h"

#include <algorithm>

#include "content/flag_sprites.h"
#include "content/levels_base.h"
#include "engine/anim/animator.h"
#include "engine/assets/resources.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/gfx/sprite.h"
#include "engine/services/translation.h"
#include "engine/ui/button.h"
#include "core/sounds_controller.h"
#include "core/title_case.h"
#include "menus/map_popup.h"
#include "presentation/map_view.h"

namespace quiz {

void CountryCard::Describe(engine::Fields& f) {
    f.Field("backImage", &CountryCard::backImage);
    f.Field("iconImage", &CountryCard::iconImage);
    f.Field("countryNameText", &CountryCard::countryNameText);
    f.Field("capitalText", &CountryCard::capitalText);
    f.Field("CardIndex", &CountryCard::CardIndex);
    f.Field("CardSelected", &CountryCard::CardSelected);
}
ENGINE_COMPONENT(CountryCard);

std::string CountryCard::CapitalizeWords(const std::string& input) { return TitleCaseWords(input, DefaultSmallWords()); }

std::string CountryCard::CapitalLine(const std::string& country, const std::string& capital) {
    std::string line = ShownName(capital);
    if (auto* lb = Levelsbase::instance()) {
        const std::string seat = lb->GetSecondSeat(country);
        if (!seat.empty()) line += " / " + ShownName(seat);
    }
    return line;
}

void CountryCard::Awake() {
    // One listener for the card's life: each tap flips the selection. Adding a
    // listener per select made later taps select and unselect in one click.
    if (wired_) return;
    if (auto* button = GetComponent<engine::Button>()) {
        engine::OnClick(button, this, [](CountryCard& card) { card.Toggle(); });
        wired_ = true;
    }
    if (engine::GameObject* locator = Locator())
        engine::OnClick(locator->GetComponent<engine::Button>(), this, [](CountryCard& card) { card.LocatorTapped(); });
}

engine::GameObject* CountryCard::Locator() const {
    engine::GameObject* back = backImage ? backImage->gameObject()->parent() : nullptr;
    return back ? back->FindChild("Locator") : nullptr;
}

MapView* CountryCard::LocatorMap() const {
    engine::GameObject* locator = Locator();
    engine::GameObject* map = locator ? locator->FindChild("Map") : nullptr;
    return map ? map->GetComponent<MapView>() : nullptr;
}

void CountryCard::LocatorTapped() {
    MapView* view = LocatorMap();
    // First a closer look on the card itself; from there the big map, to roam.
    if (view && view->atHome()) {
        PlaySound("blup");
        view->EaseCloseUp(country_);
        return;
    }
    MapPopup::Open(country_);
}

void CountryCard::SetCardData(const std::string& countryName, const std::string& capitalName, int index) {
    country_ = countryName;
    CardIndex = index;
    if (countryNameText) countryNameText->SetText(ShownName(countryName));
    if (capitalText) capitalText->SetText(CapitalLine(countryName, capitalName));
    if (MapView* view = LocatorMap()) {
        view->SetHighlight(countryName);
        view->CentreOn(countryName);
    }
    if (gameObject()->activeInHierarchy()) ShowFlag(true);
}

void CountryCard::OnEnable() {
    ShowFlag(true);
    // The animator starts over when the card comes back: keep the side it shows.
    ShowSelected(CardSelected);
}

void CountryCard::ShowSelected(bool selected) {
    const bool resize = selected != CardSelected && gameObject()->activeInHierarchy();
    CardSelected = selected;
    Play(selected ? "Select" : "Unselect", 1.f);
    if (resize) ShowFlag(true, true);
}

void CountryCard::OnDisable() { ShowFlag(false); }

void CountryCard::Update() {
    if (!pending_ || !pending_->IsDone()) return;
    SetFlag(pending_->Result());
    pending_.reset();
}

namespace {

// Each flag sits in a thin frame of its own shape, so white edges (Japan,
// Poland) stay visible on the white card. The frame is the flag's parent.
constexpr float kFrame = 2;

engine::RectTransform* FrameOf(const engine::Ref<engine::Image>& image) {
    engine::GameObject* parent = image ? image->gameObject()->parent() : nullptr;
    return parent ? parent->rectTransform() : nullptr;
}

// The largest box of the flag's proportions that fits the room.
engine::Vec2 Fit(const engine::Sprite& flag, engine::Vec2 room) {
    const float w = flag.rect().width, h = flag.rect().height;
    if (w <= 0 || h <= 0 || room.x <= 0 || room.y <= 0) return room;
    const float scale = std::min(room.x / w, room.y / h);
    return {w * scale, h * scale};
}

}  // namespace

engine::Vec2 CountryCard::BackRoom() const {
    engine::RectTransform* card = gameObject()->rectTransform();
    if (!card) return {300, 200};
    engine::Vec2 room{card->rect().width - 40, card->rect().height - 40};
    if (Locator()) room.x = std::min(room.x, kFlagColumn);
    return room;
}

engine::Vec2 CountryCard::LocatorSize() const {
    engine::RectTransform* card = gameObject()->rectTransform();
    if (!card) return {200, 200};
    const engine::Vec2 room{card->rect().width - 40, card->rect().height - 40};
    return {std::max(room.y, room.x - kFlagColumn - kLocatorGap), room.y};
}

float CountryCard::FlagHeight() const {
    // One picture serves both sides: the side shown decides its size, so a
    // page of small flags does not hold the pictures for the big side.
    return CardSelected ? std::max(kIconRoom.y, BackRoom().y) : kIconRoom.y;
}

void CountryCard::ShowFlag(bool shown, bool keepShown) {
    pending_.reset();
    if (!keepShown) SetFlag(nullptr);
    if (shown && !country_.empty()) pending_ = LoadFlagAsync(country_, FlagHeight());
}

void CountryCard::SetFlag(std::shared_ptr<engine::Sprite> flag) {
    if (backImage) backImage->SetSprite(flag);
    if (iconImage) iconImage->SetSprite(flag);
    if (!flag) return;
    const engine::Vec2 frame{kFrame * 2, kFrame * 2};
    if (auto* rt = FrameOf(iconImage)) rt->SetSizeDelta(Fit(*flag, kIconRoom) + frame);
    if (auto* rt = FrameOf(backImage)) {
        rt->SetSizeDelta(Fit(*flag, BackRoom()) + frame);
        // Flag and locator side by side, the pair in the middle of the card.
        if (engine::GameObject* locator = Locator()) {
            const engine::Vec2 size = LocatorSize();
            if (auto* lr = locator->rectTransform()) lr->SetSizeDelta(size);
            rt->SetAnchoredPosition({-(size.x + kLocatorGap) / 2, 0});
        }
    }
}

void CountryCard::Toggle() {
    PlaySound("blup");
    if (CardSelected)
        UnSelectCard();
    else
        SelectCard();
}

void CountryCard::SelectCard() {
    CardSelected = true;
    Play("Select");
    if (gameObject()->activeInHierarchy()) ShowFlag(true, true);
}

void CountryCard::UnSelectCard() {
    CardSelected = false;
    if (MapView* view = LocatorMap()) view->GoHome();
    Play("Unselect");
    if (gameObject()->activeInHierarchy()) ShowFlag(true, true);
}

void CountryCard::Play(const char* state, float normalizedTime) {
    if (auto* animator = GetComponent<engine::Animator>()) animator->Play(state, 0, normalizedTime);
}

}  // namespace quiz
