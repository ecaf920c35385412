#pragma once
// Game-scene controller of the hints window opened for one hint and of the shop
// panel (template "templates/GamePopups/ShopPanel", which carries MyContr on its
// root "ShopPanel"). Paths inside it:
//   Shop                      `ShoppingPopUp` (Animator with bools "open", "close")
//   Shop/Panel/Packs/Pack1..3 coin packs, bound to BuyC(amount)
//   Shop/Panel/Close          Close_Shopping()
//   HintWindow                `hintsPopup`: Panel/BigIcon (`hint_big_icon`),
//                             Panel/Text1..3 (`hint_k_text`), Panel/Button1..3
//                             (`hint_k_button`), Panel/Close (CloseHintWindow)
//   HintBar                   `Hints`: Hint1..3 call ShowHintWindow(k), Shop calls
//                             Show_Shopping(), Home calls GoBack()
// The scene may bind these operations to other buttons through UIActions
// ("MyContr", "ShowHintWindow", arg "2").
#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"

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

    // The big icons of the three hints, resource sprite paths.
    static constexpr const char* kRevealBig = "_ui/hint_one_letter";
    static constexpr const char* kRemoveBig = "_ui/hint_excess";
    static constexpr const char* kSolveBig = "_ui/hint_complete";

    void Show_Shopping();
    void Close_Shopping();
    void ShowHintWindow(int hint_index);
    void CloseHintWindow();
    void GoBack();
    void BuyC(int amount);

    void Start() override;

    static void Describe(engine::Fields& f);

private:
    engine::GameObject* PackButton(int amount) const;
    engine::Routine ShowHintsLater();
    engine::Routine HideShopLater();
};

}  // namespace quiz
