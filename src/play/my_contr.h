#pragma once
// Game-scene controller of the hints window opened for one hint and of the shop
// panel (template "templates/GamePopups/ShopPanel", which carries MyContr on its
// root "ShopPanel"). Paths inside it:
//   Shop                      `ShoppingPopUp` (Animator with bools "open", "close")
//   Shop/Panel/Packs/Pack1..3 `packButtons`: the coin packs, each an
//                             IAPProductButton that buys through the store
//   Shop/Panel/Packs/RemoveAds the remove-ads product (IAPProductButton)
//   Shop/Panel/Close          `closeShopButton`: Close_Shopping()
//   HintWindow                `hintsPopup`: Panel/BigIcon (`hint_big_icon`),
//                             Panel/Text1..3 (`hint_k_text`), Panel/Button1..3
//                             (`hint_k_button`); those and Panel/Close are
//                             `closeHintButtons`: CloseHintWindow()
//   HintBar                   `Hints`: Shop (`shopButton`) calls Show_Shopping()
// MyContr adds these listeners itself in Awake. The root also carries the
// scene's Shopping. A pack the store delivered flies its coins from its button.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"

namespace quiz {

class MyContr : public engine::Component {
public:
    engine::Ref<engine::GameObject> hintsPopup;
    engine::Ref<engine::GameObject> hint_1_text;
    engine::Ref<engine::GameObject> hint_2_text;
    engine::Ref<engine::GameObject> hint_3_text;
    engine::Ref<engine::GameObject> hint_1_button;
    engine::Ref<engine::GameObject> hint_2_button;
    engine::Ref<engine::GameObject> hint_3_button;
    engine::Ref<engine::GameObject> hint_big_icon;
    engine::Ref<engine::GameObject> Hints;
    engine::Ref<engine::GameObject> zone_buttons;
    engine::Ref<engine::GameObject> ShoppingPopUp;
    engine::Ref<engine::Button> shopButton;
    engine::Ref<engine::Button> closeShopButton;
    std::vector<engine::Ref<engine::Button>> closeHintButtons;
    std::vector<engine::Ref<engine::Button>> packButtons;

    // The big icons of the three hints, resource sprite paths.
    static constexpr const char* kRevealBig = "_ui/hint_one_letter";
    static constexpr const char* kRemoveBig = "_ui/hint_excess";
    static constexpr const char* kSolveBig = "_ui/hint_complete";

    void Show_Shopping();
    // The same, offered because a purchase lacks `missing` coins: the panel's
    // title says how many.
    void Show_Shopping(std::int32_t missing);
    engine::Routine ShowMissing(std::int32_t missing);
    void Close_Shopping();
    void ShowHintWindow(int hint_index);
    void CloseHintWindow();
    void BuyC(int amount);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void Describe(engine::Fields& f);

private:
    engine::GameObject* PackButton(const std::string& productId) const;
    engine::Event<const std::string&, int>::Connection coinsPurchased_;
    engine::Routine ShowHintsLater();
    engine::Routine HideShopLater();
};

}  // namespace quiz
