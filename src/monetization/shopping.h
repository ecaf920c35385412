#pragma once
// The scene's face of the store: whether purchases are on (`enableIAP`), the
// remove-ads product, the non-consumables the player owns, and the events the
// product buttons follow. The store itself has one listener for the whole run,
// IAPController (on the game controller), which hands each answer on here; a
// Shopping that started after the store was initialised picks the store up at its
// start.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/services/store.h"
#include "engine/ui/button.h"
#include "monetization/singleton_component.h"

namespace quiz {

// The store's identifier of the product that removes the ads for good.
inline constexpr const char* kRemoveAdsProductId = "geoquiz.removeads_forever";

class Shopping : public Tesselink::SingletonComponent<Shopping> {
  public:
    struct ProductInfo {
        std::string productId;
        bool consumable = false;
        std::vector<std::function<void()>> onProductPurchased;
    };

    static constexpr const char* kPurchasedKey = "tesselink_purchased_products";

    bool enableIAP = true;
    bool anyPurchaseRemovesAds = false;                 // not read
    engine::Ref<engine::Button> restorePurchaseButton;  // not wired
    std::string removeAdsProductId;
    std::vector<ProductInfo> productInfos;
    engine::IStoreController* storeController = nullptr;
    engine::IExtensionProvider* extensionProvider = nullptr;

    engine::Event<> OnInitializedSuccessfully;
    engine::Event<const std::string&> OnProductPurchased;

    static bool IsEnabled();
    bool IsInitialized() const { return storeController && extensionProvider; }
    const std::string& RemoveAdsProductId() const { return removeAdsProductId; }

    void BuyProduct(const std::string& productId);
    // nullptr before the store is initialised or for an id it does not know.
    const engine::Product* GetProductInformation(const std::string& productId) const;
    static bool IsProductPurchased(const std::string& productId);

    // The store's answers, handed on by IAPController.
    void OnInitialized(engine::IStoreController& controller,
                       engine::IExtensionProvider& extensions);
    // Tells the buttons and the product's listeners (the purchase is already kept).
    void ProductPurchased(const std::string& productId, bool consumable);

    // Adds a bought non-consumable to the owned list in the preferences (pending
    // until the next preference save). One that is there already is not added
    // again; gives whether it was added.
    static bool RecordPurchase(const std::string& productId);
    static std::vector<std::string> PurchasedProducts();

    void Start() override;
    void OnDestroy() override;

    static void Describe(engine::Fields& f);
};

}  // namespace quiz
