/*
 * Keeps one shop button in step with the store's view of its product. Start wires the tap, draws
 * the button once and subscribes to two shop events, which both lead back to UpdateButton. That
 * method either passes an available product to SetupButton or disables the button and shows the
 * unavailable text.
 */
#include "monetization/iap_product_button.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/services/translation.h"
#include "engine/storage/player_prefs.h"
#include "monetization/shopping.h"

namespace quiz {

void IAPProductButton::Describe(engine::Fields& f) {
    f.Field("productId", &IAPProductButton::productId);
    f.Field("titleText", &IAPProductButton::titleText);
    f.Field("descriptionText", &IAPProductButton::descriptionText);
    f.Field("priceText", &IAPProductButton::priceText);
}

// "Gems (big) (Quiz)" becomes "Gems (big)": only the last pair of brackets is cut, and the space
// left behind is trimmed. A title with nothing but spaces around the brackets comes back empty.
std::string IAPProductButton::ShownTitle(const std::string& storeTitle) {
    const std::size_t open = storeTitle.rfind('(');
    const std::size_t close = storeTitle.rfind(')');
    if (open == std::string::npos || open == 0 || close == std::string::npos || close < open)
        return storeTitle;
    std::string title = storeTitle.substr(0, open) + storeTitle.substr(close + 1);
    const char* space = " \t\r\n";
    const std::size_t first = title.find_first_not_of(space);
    if (first == std::string::npos) return {};
    const std::size_t last = title.find_last_not_of(space);
    return title.substr(first, last - first + 1);
}

void IAPProductButton::Start() {
    button = GetComponent<engine::Button>();
    engine::OnClick(button.get(), this, [](IAPProductButton& b) {
        if (auto* shop = Shopping::Instance()) shop->BuyProduct(b.productId);
    });
    // Drawn before subscribing, so a button created after the store came up shows its price
    // without waiting for an event.
    UpdateButton();
    if (!Shopping::IsEnabled()) return;
    Shopping* shop = Shopping::Instance();
    engine::Ref<IAPProductButton> self(this);
    initialized_ = shop->OnInitializedSuccessfully.Connect([self] {
        if (self) self->UpdateButton();
    });
    purchased_ = shop->OnProductPurchased.Connect([self](const std::string& id) {
        if (self) self->OnProductPurchased(id);
    });
}

void IAPProductButton::UpdateButton() {
    Shopping* shop = Shopping::Instance();
    // The product stays null when the shop is disabled, not yet initialised or does not know the
    // id. IsEnabled is tested first, before shop is dereferenced.
    const engine::Product* product = Shopping::IsEnabled() && shop->IsInitialized()
                                         ? shop->GetProductInformation(productId)
                                         : nullptr;
    if (product && product->availableToPurchase) {
        if (button) button->SetInteractable(true);
        SetupButton(*product);
        return;
    }
    if (button) button->SetInteractable(false);
    // Say why the button does nothing rather than leave a price that cannot be paid.
    if (priceText) priceText->SetText(engine::Translation::Get("store_unavailable"));
}

void IAPProductButton::SetupButton(const engine::Product& product) {
    // Ownership comes first: an owned product hides the whole object, and its texts are left
    // alone.
    if (Shopping::IsProductPurchased(productId)) {
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    if (priceText) priceText->SetText(product.metadata.localizedPriceString);
    if (titleText) titleText->SetText(ShownTitle(product.metadata.localizedTitle));
    if (descriptionText) descriptionText->SetText(product.metadata.localizedDescription);
}

// The event carries the id of whatever was bought, so other products are filtered out. The redraw
// then hides the button if the product is now owned.
void IAPProductButton::OnProductPurchased(const std::string& id) {
    if (id != productId) return;
    if (id == kRemoveAdsProductId) {
        engine::PlayerPrefs::SetInt("removeAds", 1);
        engine::Log::Info("we BUY REMOVE ADS OK");
    }
    UpdateButton();
}

}  // namespace quiz

ENGINE_COMPONENT(quiz::IAPProductButton);
