/*
 * Sends purchase requests to the store, looks up products and keeps the ids of owned products as
 * one tab-separated preference string. BuyProduct and GetProductInformation do nothing useful
 * until OnInitialized has stored the controller and extension pointers. RecordPurchase changes the
 * stored list while ProductPurchased only notifies, so a purchase has to be recorded before it is
 * announced if listeners are to find it in the list.
 */
#include "monetization/shopping.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"

namespace quiz {

void Shopping::Describe(engine::Fields& f) {
    f.Field("enableIAP", &Shopping::enableIAP);
    f.Field("anyPurchaseRemovesAds", &Shopping::anyPurchaseRemovesAds);
    f.Field("restorePurchaseButton", &Shopping::restorePurchaseButton);
    f.Field("removeAdsProductId", &Shopping::removeAdsProductId);
}

bool Shopping::IsEnabled() {
    Shopping* s = Instance();
    return s && s->enabled() && s->enableIAP;
}

// The IsInitialized check keeps OnInitializedSuccessfully from being raised a second time when the
// store's answer reached this object before Start.
void Shopping::Start() {
    if (engine::Store::IsInitialized() && !IsInitialized())
        OnInitialized(*engine::Store::Controller(), *engine::Store::Extensions());
}

// A surplus copy must leave the shared pointer alone, or destroying it would unregister the
// instance in use.
void Shopping::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void Shopping::BuyProduct(const std::string& productId) {
    if (!enableIAP || !enabled() || !IsInitialized()) return;
    const engine::Product* product = storeController->products().WithID(productId);
    if (!product || !product->availableToPurchase) return;
    storeController->InitiatePurchase(productId);
}

const engine::Product* Shopping::GetProductInformation(const std::string& productId) const {
    if (!IsInitialized()) return nullptr;
    return storeController->products().WithID(productId);
}

// Splits on tabs: "a\tb" gives "a" at start 0, then "b" at start 2, where no further tab ends the
// loop. Empty text gives an empty list, not one empty id.
std::vector<std::string> Shopping::PurchasedProducts() {
    std::vector<std::string> ids;
    const std::string text = engine::PlayerPrefs::GetString(kPurchasedKey, "");
    std::size_t start = 0;
    while (start <= text.size() && !text.empty()) {
        const std::size_t tab = text.find('\t', start);
        ids.push_back(
            text.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return ids;
}

bool Shopping::IsProductPurchased(const std::string& productId) {
    const auto ids = PurchasedProducts();
    return std::find(ids.begin(), ids.end(), productId) != ids.end();
}

bool Shopping::RecordPurchase(const std::string& productId) {
    // A store delivers owned products again (restores, unconfirmed payments): the
    // list keeps each once.
    if (productId.empty() || IsProductPurchased(productId)) return false;
    std::string text = engine::PlayerPrefs::GetString(kPurchasedKey, "");
    // The separator goes only between ids, so an id must not contain a tab itself or it would be
    // read back as two.
    if (!text.empty()) text += '\t';
    text += productId;
    engine::PlayerPrefs::SetString(kPurchasedKey, text);
    return true;
}

void Shopping::OnInitialized(engine::IStoreController& controller,
                             engine::IExtensionProvider& extensions) {
    storeController = &controller;
    extensionProvider = &extensions;
    OnInitializedSuccessfully.Raise();
}

// The general event comes first, then the listeners of each matching entry. A listener must not
// add or remove productInfos entries, because the loop is still walking them.
void Shopping::ProductPurchased(const std::string& productId, bool /*consumable*/) {
    OnProductPurchased.Raise(productId);
    for (const auto& info : productInfos)
        if (info.productId == productId)
            for (const auto& listener : info.onProductPurchased)
                if (listener) listener();
}

}  // namespace quiz

ENGINE_COMPONENT(quiz::Shopping);
