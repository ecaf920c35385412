#include "play/my_contr.h"

#include <cstdlib>

#include "engine/anim/animator.h"
#include "engine/assets/resources.h"
#include "engine/core/application.h"
#include "engine/core/component_registry.h"
#include "core/game_controller.h"
#include "engine/core/log.h"
#include "engine/gfx/sprite.h"
#include "play/level_state_controller.h"
#include "play/utils.h"
#include "core/sounds_controller.h"
#include "presentation/coin_flights.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_event.h"

namespace quiz {

void MyContr::Describe(engine::Fields& f) {
    f.Field("hintsPopup", &MyContr::hintsPopup);
    f.Field("hint_1_text", &MyContr::hint_1_text);
    f.Field("hint_2_text", &MyContr::hint_2_text);
    f.Field("hint_3_text", &MyContr::hint_3_text);
    f.Field("hint_1_button", &MyContr::hint_1_button);
    f.Field("hint_2_button", &MyContr::hint_2_button);
    f.Field("hint_3_button", &MyContr::hint_3_button);
    f.Field("hint_big_icon", &MyContr::hint_big_icon);
    f.Field("Hints", &MyContr::Hints);
    f.Field("zone_buttons", &MyContr::zone_buttons);
    f.Field("ShoppingPopUp", &MyContr::ShoppingPopUp);
}

void MyContr::Start() {
    engine::Log::Info("GAME SCENE LOAD");
    engine::Application::SetTargetFrameRate(60);
    StartRoutine(ShowHintsLater());
}

engine::Routine MyContr::ShowHintsLater() {
    co_await engine::WaitForSeconds(1.f);
    if (Hints) Hints->SetActive(true);
}

void MyContr::ShowHintWindow(int hint_index) {
    for (auto* object : {&hint_1_text, &hint_2_text, &hint_3_text, &hint_1_button, &hint_2_button, &hint_3_button})
        if (*object) (*object)->SetActive(false);
    if (hintsPopup) hintsPopup->SetActive(true);

    engine::Ref<engine::GameObject>* text = nullptr;
    engine::Ref<engine::GameObject>* button = nullptr;
    const char* icon = nullptr;
    switch (hint_index) {
        case 1: text = &hint_1_text, button = &hint_1_button, icon = kRevealBig; break;
        case 2: text = &hint_2_text, button = &hint_2_button, icon = kRemoveBig; break;
        case 3: text = &hint_3_text, button = &hint_3_button, icon = kSolveBig; break;
        default: return;
    }
    if (*text) (*text)->SetActive(true);
    if (*button) (*button)->SetActive(true);
    if (hint_big_icon)
        if (auto* image = hint_big_icon->GetComponent<engine::Image>())
            image->SetSprite(engine::Resources::Load<engine::Sprite>(icon));
}

void MyContr::CloseHintWindow() {
    if (hintsPopup) hintsPopup->SetActive(false);
}

void MyContr::Show_Shopping() {
    if (!ShoppingPopUp) return;
    ShoppingPopUp->SetActive(true);
    if (auto* animator = ShoppingPopUp->GetComponent<engine::Animator>()) {
        animator->SetBool("close", false);
        animator->SetBool("open", true);
    }
    // The rewarded-video check belongs to the ads, which the game does not have yet.
    engine::Log::Info("Shop opened: rewarded video not available");
}

void MyContr::Close_Shopping() {
    if (!ShoppingPopUp) return;
    if (auto* animator = ShoppingPopUp->GetComponent<engine::Animator>()) {
        animator->SetBool("open", false);
        animator->SetBool("close", true);
    }
    StartRoutine(HideShopLater());
}

engine::Routine MyContr::HideShopLater() {
    co_await engine::WaitForSeconds(1.f);
    if (ShoppingPopUp) ShoppingPopUp->SetActive(false);
}

void MyContr::GoBack() { Utils::LoadScene(0); }

void MyContr::BuyC(int amount) {
    auto* controller = GameController::Instance();
    if (!controller) return;
    CoinFlights::Fly(PackButton(amount), amount);
    controller->EarnCoins(amount, true);
}

// The pack whose button buys `amount` coins: the coins fly from it.
engine::GameObject* MyContr::PackButton(int amount) const {
    engine::GameObject* packs = ShoppingPopUp ? ShoppingPopUp->Find("Panel/Packs") : nullptr;
    if (!packs) return ShoppingPopUp.get();
    const std::string arg = std::to_string(amount);
    for (engine::GameObject* pack : packs->children())
        if (auto* button = pack->GetComponent<engine::Button>())
            for (const auto& call : button->onClick.persistentCalls())
                if (call.method == "BuyC" && call.arg == arg) return pack;
    return packs;
}

namespace {
int IntArg(const std::string& arg) { return std::atoi(arg.c_str()); }

[[maybe_unused]] const bool kActionsRegistered = [] {
    using engine::UIActions;
    UIActions::Register<MyContr>("Show_Shopping", [](MyContr& c, const std::string&) { c.Show_Shopping(); });
    UIActions::Register<MyContr>("Close_Shopping", [](MyContr& c, const std::string&) { c.Close_Shopping(); });
    UIActions::Register<MyContr>("ShowHintWindow",
                                 [](MyContr& c, const std::string& a) { c.ShowHintWindow(IntArg(a)); });
    UIActions::Register<MyContr>("CloseHintWindow", [](MyContr& c, const std::string&) { c.CloseHintWindow(); });
    UIActions::Register<MyContr>("GoBack", [](MyContr& c, const std::string&) { c.GoBack(); });
    UIActions::Register<MyContr>("BuyC", [](MyContr& c, const std::string& a) { c.BuyC(IntArg(a)); });
    return true;
}();
}  // namespace

}  // namespace quiz

ENGINE_COMPONENT(quiz::MyContr);
