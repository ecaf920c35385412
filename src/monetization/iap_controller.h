#pragma once
// The purchases of the run: lives on the game controller's object, starts the
// store once, and is the store's only listener. A delivered purchase is paid out
// here: a coin pack's coins, a non-consumable into the owned list, the remove-ads
// flag. Each payment carries the store's transaction id, and the payout and that
// id reach the disk in one preference transaction before the store hears that the
// purchase is processed; an id that was paid already pays nothing again.
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/services/store.h"

namespace quiz {

class IAPController : public engine::Component, public engine::IStoreListener {
  public:
    static inline engine::IStoreController* m_StoreController = nullptr;
    static inline engine::IExtensionProvider* m_StoreExtensionProvider = nullptr;
    std::string environment = "production";

    // The transaction ids already paid out, tab-separated.
    static constexpr const char* kGrantedKey = "store_granted_transactions";

    // A coin pack is about to be paid out (product id, coins): the shop flies them.
    static inline engine::Event<const std::string&, int> OnCoinsPurchased;

    void Start() override;
    void OnDestroy() override;

    void InitializePurchasing();
    void BuyProductID(const std::string& productId);
    void SetupLocalPrices();

    void OnInitialized(engine::IStoreController& controller,
                       engine::IExtensionProvider& extensions) override;
    void OnInitializeFailed(engine::InitializationFailureReason reason) override;
    engine::PurchaseProcessingResult ProcessPurchase(
        const engine::PurchaseEventArgs& args) override;
    void OnPurchaseFailed(const engine::Product& product,
                          engine::PurchaseFailureReason reason) override;

    static bool IsGranted(const std::string& transactionId);
};

}  // namespace quiz
