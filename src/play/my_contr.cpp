/*
 * Runs the hint window and the shop panel of the game scene. Awake connects the buttons and the
 * store's purchase event, and Start shows the hint bar after a short delay. The shop opens and
 * closes through two opposite animator bools, with the panel deactivated a second after closing
 * begins. Delayed steps run as routines that test their object references again after the wait.
 * For a store purchase this code just starts the coin flight, while BuyC grants coins itself.
 */
#include "play/my_contr.h"

#include "engine/anim/animator.h"
#include "engine/services/translation.h"
#include "engine/ui/text.h"
#include "engine/assets/resources.h"
#include "engine/core/application.h"
#include "engine/core/component_registry.h"
#include "core/game_controller.h"
#include "engine/core/log.h"
#include "engine/gfx/sprite.h"
#include "monetization/iap_controller.h"
#include "monetization/iap_product_button.h"
#include "play/level_state_controller.h"
#include "play/utils.h"
#include "core/sounds_controller.h"
#include "presentation/coin_flights.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "monetization/ads_mister.h"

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
    f.Field("shopButton", &MyContr::shopButton);
    f.Field("closeShopButton", &MyContr::closeShopButton);
    f.Field("closeHintButtons", &MyContr::closeHintButtons);
    f.Field("packButtons", &MyContr::packButtons);
}

void MyContr::Awake() {
    engine::OnClick(shopButton.get(), this, [](MyContr& c) { c.Show_Shopping(); });
    engine::OnClick(closeShopButton.get(), this, [](MyContr& c) { c.Close_Shopping(); });
    for (const auto& button : closeHintButtons)
        engine::OnClick(button.get(), this, [](MyContr& c) { c.CloseHintWindow(); });
    // The pack buttons buy through the store (their IAPProductButton); the coins
    // arrive when the store delivers the purchase.
    engine::Ref<MyContr> self(this);
    // The handler holds a Ref and tests it instead of capturing the raw pointer, so an event that
    // comes after this component is gone does nothing. The connection is kept for OnDestroy to
    // cut.
    coinsPurchased_ = IAPController::OnCoinsPurchased.Connect([self](const std::string& productId, int coins) {
        if (self) CoinFlights::Fly(self->PackButton(productId), coins);
    });
}

void MyContr::OnDestroy() { coinsPurchased_.Disconnect(); }

void MyContr::Start() {
    engine::Log::Debug("GAME SCENE LOAD");
    engine::Application::SetTargetFrameRate(60);
    StartRoutine(ShowHintsLater());
}

engine::Routine MyContr::ShowHintsLater() {
    co_await engine::WaitForSeconds(1.f);
    if (Hints) Hints->SetActive(true);
}

// All texts and buttons are hidden before one pair is shown, so opening hint 3 after hint 1 leaves
// nothing of hint 1 behind. An index outside 1 to 3 shows no pair and keeps the previous icon.
void MyContr::ShowHintWindow(int hint_index) {
    for (auto* object : {&hint_1_text, &hint_2_text, &hint_3_text, &hint_1_button, &hint_2_button, &hint_3_button})
        if (*object) (*object)->SetActive(false);
    if (hintsPopup) hintsPopup->SetActive(true);

    engine::Ref<engine::GameObject>* text = nullptr;
    engine::Ref<engine::GameObject>* button = nullptr;
    const char* icon = nullptr;
    // Each case sets all three pointers and the default returns, so below the switch they are
    // never null. The Refs they point to may still be empty and are tested on their own.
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

// The plain opening goes first because it writes the standard title, which ShowMissing then
// replaces one frame later. Zero or a negative sum opens the shop with its standard title.
void MyContr::Show_Shopping(std::int32_t missing) {
    Show_Shopping();
    if (ShoppingPopUp && missing > 0) StartRoutine(ShowMissing(missing));
}

engine::Routine MyContr::ShowMissing(std::int32_t missing) {
    // After the panel's own title text has started, so it does not write over this one.
    co_await engine::NextFrame{};
    // The panel may have gone during the frame of waiting.
    if (!ShoppingPopUp) co_return;
    if (engine::GameObject* title = ShoppingPopUp->Find("Panel/Title"))
        if (auto* text = title->GetComponent<engine::Text>()) {
            std::string line = engine::Translation::Has("ui_coins_missing") ? engine::Translation::Get("ui_coins_missing")
                                                                             : std::string("Coins missing: {0}");
            // The three characters of the placeholder give way to the number: with 40 missing, the
            // fallback line reads "Coins missing: 40". A translation without the placeholder is
            // shown as it is.
            if (auto at = line.find("{0}"); at != std::string::npos) line.replace(at, 3, std::to_string(missing));
            text->SetText(line);
        }
}

// The title is written at each opening, so a sum from an earlier offer does not stay on the panel.
// If the translation lacks the key, the title is left as it stands.
void MyContr::Show_Shopping() {
    if (!ShoppingPopUp) return;
    // The panel's own title, unless an offer for a missing sum sets another.
    if (engine::GameObject* title = ShoppingPopUp->Find("Panel/Title"))
        if (auto* text = title->GetComponent<engine::Text>(); text && engine::Translation::Has("ui_coins_title"))
            text->SetText(engine::Translation::Get("ui_coins_title"));
    ShoppingPopUp->SetActive(true);
    if (auto* animator = ShoppingPopUp->GetComponent<engine::Animator>()) {
        // Both bools are set each time, because Close_Shopping leaves "close" on and the two must
        // not be true together.
        animator->SetBool("close", false);
        animator->SetBool("open", true);
    }
    if (AdsMister* ads = AdsMister::instance.get()) ads->Check_R();
}

void MyContr::Close_Shopping() {
    if (!ShoppingPopUp) return;
    if (auto* animator = ShoppingPopUp->GetComponent<engine::Animator>()) {
        animator->SetBool("open", false);
        animator->SetBool("close", true);
    }
    StartRoutine(HideShopLater());
}

// The panel has to stay active during this second, or the closing animation would not be seen.
engine::Routine MyContr::HideShopLater() {
    co_await engine::WaitForSeconds(1.f);
    if (ShoppingPopUp) ShoppingPopUp->SetActive(false);
}

// Grants `amount` directly, with no purchase behind it. Without a controller nothing happens, not
// even the flight; a missing save manager skips just the saving.
void MyContr::BuyC(int amount) {
    auto* controller = GameController::Instance();
    if (!controller) return;
    CoinFlights::Fly(PackButton({}), amount);
    controller->EarnCoins(amount, true);
    // Granted coins are kept at once, not with the next answer.
    if (auto* save = controller->GetSaveManager()) save->Save();
}

// The pack button of `productId`: the coins fly from it (or from the packs).
engine::GameObject* MyContr::PackButton(const std::string& productId) const {
    // The first button with a matching product wins; empty entries and buttons without an
    // IAPProductButton are passed over. If none matches, the result is the packs' container, then
    // the shop object, and null when that is not set either.
    for (const auto& button : packButtons)
        if (button)
            if (auto* product = button->GetComponent<IAPProductButton>(); product && product->productId == productId)
                return button->gameObject();
    engine::GameObject* packs = ShoppingPopUp ? ShoppingPopUp->Find("Panel/Packs") : nullptr;
    return packs ? packs : ShoppingPopUp.get();
}

}  // namespace quiz

ENGINE_COMPONENT(quiz::MyContr);
