#pragma once
// One card of the learn screen: the country's flag, its name and its capital.
// A tap selects the card, the next tap unselects it. The selected side shows
// the flag and a locator map of the place among its neighbours.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/async_op.h"
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace quiz {

class MapView;

class CountryCard : public engine::Component {
public:
    engine::Ref<engine::Image> backImage;
    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::Text> countryNameText;
    engine::Ref<engine::Text> capitalText;
    int CardIndex = 0;
    bool CardSelected = false;

    // Fills the texts now; the flag is shown while the card is active (see OnEnable).
    void SetCardData(const std::string& countryName, const std::string& capitalName, int index);
    void SelectCard();
    void UnSelectCard();
    // Shows a side at once, without the turn (a card taking another row).
    void ShowSelected(bool selected);
    static std::string CapitalizeWords(const std::string& input);
    // "Sucre / La Paz" for a capital with two seats, else the capital's name.
    static std::string CapitalLine(const std::string& country, const std::string& capital);

    const std::string& country() const { return country_; }

    void Awake() override;
    // The flag is held only while the card is on screen: a page of 222 cards would
    // otherwise keep every flag in memory.
    void OnEnable() override;
    void OnDisable() override;
    // Puts the flag up once its picture is decoded (off the main thread).
    void Update() override;
    // Whether the flag is on the card (false while it loads and while hidden).
    bool FlagShown() const { return iconImage && iconImage->sprite() != nullptr; }

    static void Describe(engine::Fields& f);

private:
    void Toggle();
    // keepShown leaves the current picture up until the new one is decoded.
    void ShowFlag(bool shown, bool keepShown = false);
    void Play(const char* state, float normalizedTime = 0.f);
    // Room for the flag beside the texts, and on the flag side of the card.
    static constexpr engine::Vec2 kIconRoom{176, 120};
    // The locator map beside the big flag ("Back/Locator"), when the template has one.
    engine::GameObject* Locator() const;
    MapView* LocatorMap() const;
    // A tap on the locator looks closer (eased); the next opens the big map there.
    void LocatorTapped();
    static constexpr float kLocatorGap = 16;
    // On the turned card the flag keeps a column this wide; the map takes the
    // rest, most of the card, so a country shows among its neighbours.
    static constexpr float kFlagColumn = 150;
    engine::Vec2 BackRoom() const;
    engine::Vec2 LocatorSize() const;
    void SetFlag(std::shared_ptr<engine::Sprite> flag);
    float FlagHeight() const;
    std::string country_;
    bool wired_ = false;
    std::optional<engine::AsyncOp<std::shared_ptr<engine::Sprite>>> pending_;
};

}  // namespace quiz
