/*
 * Registers the game's products with the store, keeps the controller it hands back, and turns
 * delivered purchases into coins, ownership or the removal of ads. Start leads to
 * InitializePurchasing, and the store answers through OnInitialized or OnInitializeFailed.
 * BuyProductID works only once OnInitialized has filled the two static pointers. The result of a
 * purchase arrives separately in ProcessPurchase, which relies on the coins payout attached at
 * registration and on the list of paid transaction ids in the preferences.
 */
#include "monetization/iap_controller.h"

#include "core/game_controller.h"
#include "core/game_settings.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
#include "monetization/shopping.h"

namespace quiz {

namespace {

// Compares whole tab-separated entries, so a part of an id does not count: in a list of 12 and 345
// the token 34 is not found, while 345 is.
bool HasToken(const std::string& list, const std::string& token) {
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t tab = list.find('\t', start);
        const std::size_t end = tab == std::string::npos ? list.size() : tab;
        if (list.compare(start, end - start, token) == 0 && end - start == token.size())
            return true;
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return false;
}

}  // namespace

void IAPController::Start() {
    if (!engine::Store::InitializeServices(environment)) return;
    // The controller is static and may already be set when a component starts; the products are
    // then not registered a second time.
    if (!m_StoreController) InitializePurchasing();
}

void IAPController::OnDestroy() {
    // The shutdown comes before the pointers are cleared, because the controller pointer tells
    // whether there is a store to shut down. With both null, BuyProductID does nothing and a later
    // Start can initialise again.
    if (m_StoreController) engine::Store::Shutdown();
    m_StoreController = nullptr;
    m_StoreExtensionProvider = nullptr;
}

void IAPController::InitializePurchasing() {
    if (m_StoreController && m_StoreExtensionProvider) return;
    auto* gc = GameController::Instance();
    engine::ConfigurationBuilder builder;
    if (gc) {
        for (const auto& pack : gc->InAppProducts()) {
            engine::ProductDefinition d;
            d.id = d.storeSpecificId = pack.productId;
            d.type = engine::ProductType::Consumable;
            d.enabled = true;
            // The pack's coins travel as a payout named "coins". ProcessPurchase looks up the same
            // name; if only one side changed, packs would pay 0 coins.
            d.payouts.push_back({"coins", static_cast<double>(pack.coinsReward)});
            builder.AddProducts({d});
        }
    }
    builder.AddProduct(kRemoveAdsProductId, engine::ProductType::NonConsumable);
    if (auto* shop = Shopping::Instance()) {
        for (const auto& info : shop->productInfos)
            builder.AddProduct(info.productId, info.consumable
                                                   ? engine::ProductType::Consumable
                                                   : engine::ProductType::NonConsumable);
        if (!shop->removeAdsProductId.empty())
            builder.AddProduct(shop->removeAdsProductId, engine::ProductType::NonConsumable);
    }
    // One listener for every product: the coin packs are paid out because their
    // deliveries come here.
    engine::Store::Initialize(this, builder);
}

void IAPController::BuyProductID(const std::string& productId) {
    // Only starts a purchase, pays nothing. A call before the store is ready, or for a product it
    // does not know or cannot sell now, returns without telling the caller.
    if (!m_StoreController || !m_StoreExtensionProvider) return;
    const engine::Product* product = m_StoreController->products().WithID(productId);
    if (!product || !product->availableToPurchase) return;
    m_StoreController->InitiatePurchase(productId);
}

void IAPController::OnInitialized(engine::IStoreController& controller,
                                  engine::IExtensionProvider& extensions) {
    engine::Log::Debug("OnInitialized: PASS");
    m_StoreController = &controller;
    m_StoreExtensionProvider = &extensions;
    // Needs the controller pointer set above, since the prices are read through it.
    SetupLocalPrices();
    if (auto* shop = Shopping::Instance()) shop->OnInitialized(controller, extensions);
}

void IAPController::OnInitializeFailed(engine::InitializationFailureReason reason) {
    engine::Log::Warning(std::string("OnInitializeFailed InitializationFailureReason:") +
                         engine::ToString(reason));
    engine::Log::Error(std::string("[IAPController] Initializion Failed: ") +
                       engine::ToString(reason));
}

void IAPController::SetupLocalPrices() {
    auto* gc = GameController::Instance();
    if (!gc) return;
    // Prices are filled into a copy that is handed over only when every pack was found. With three
    // packs and the second unknown, the loop returns and the first one's price is dropped too.
    std::vector<InAppProduct> products = gc->InAppProducts();
    for (auto& p : products) {
        const engine::Product* product =
            m_StoreController ? m_StoreController->products().WithID(p.productId) : nullptr;
        if (!product) {
            engine::Log::Warning(std::string("Can not get prices from console while in Editor\n") +
                                 (m_StoreController ? "the store does not know " + p.productId
                                                    : std::string("the store is not initialised")));
            return;
        }
        p.localPrice = product->metadata.localizedPriceString;
    }
    gc->SetInAppProducts(std::move(products));
}

bool IAPController::IsGranted(const std::string& transactionId) {
    // An empty id never counts as paid; without this test HasToken would find an empty token in an
    // empty list.
    return !transactionId.empty() &&
           HasToken(engine::PlayerPrefs::GetString(kGrantedKey, ""), transactionId);
}

engine::PurchaseProcessingResult IAPController::ProcessPurchase(
    const engine::PurchaseEventArgs& args) {
    const engine::Product& product = args.purchasedProduct;
    const std::string& id = product.definition.id;
    const std::string& transaction = product.transactionID;
    engine::Log::Info("[IAPController] Purchase successful for product id " + id);
    if (IsGranted(transaction)) {
        engine::Log::Info("[IAPController] Transaction " + transaction +
                          " was paid out before; nothing more is granted");
        return engine::PurchaseProcessingResult::Complete;
    }
    const bool consumable = product.definition.type == engine::ProductType::Consumable;
    const engine::PayoutDefinition* payout = product.definition.Payout("coins");
    const int coins = payout ? static_cast<int>(payout->quantity) : 0;
    auto* gc = GameController::Instance();
    if (!gc || !gc->GetSaveManager()) {
        // Nowhere to keep the payout yet: the store delivers it again at the next start.
        engine::Log::Error("[IAPController] Purchase of " + id +
                           " left open: the progress store is not ready");
        return engine::PurchaseProcessingResult::Pending;
    }

    // Everything the purchase pays is staged in the preferences...
    if (coins > 0) {
        OnCoinsPurchased.Raise(id, coins);
        gc->EarnCoins(coins, true);
    }
    // With this setting on, a coin pack turns ads off as well; the removeAds flag below depends on
    // the product id alone.
    if (gc->DisableAdsOnPurchase()) gc->DisableAds();
    if (!consumable) Shopping::RecordPurchase(id);
    if (id == kRemoveAdsProductId) engine::PlayerPrefs::SetInt("removeAds", 1);
    std::string granted = engine::PlayerPrefs::GetString(kGrantedKey, "");
    if (!transaction.empty()) {
        // The tab goes only between ids, so the list holds no empty entry: the first id is stored
        // alone, the second gives first, tab, second.
        if (!granted.empty()) granted += '\t';
        granted += transaction;
        engine::PlayerPrefs::SetString(kGrantedKey, granted);
    }
    gc->GetSaveManager()->StageJournal();
    // ...and committed together with the transaction id, before the store is
    // told: a kill before this line pays again at the next start, one after it
    // finds the id and pays nothing.
    if (auto st = engine::PlayerPrefs::Save(); !st) {
        engine::Log::Error("[IAPController] Purchase of " + id + " not kept yet (" + st.error() +
                           "); the store delivers it again");
        return engine::PurchaseProcessingResult::Pending;
    }
    gc->GetSaveManager()->Save();

    // Reached only after the commit succeeded, so the shop does not hear of a purchase that is
    // still pending.
    if (auto* shop = Shopping::Instance()) shop->ProductPurchased(id, consumable);
    return engine::PurchaseProcessingResult::Complete;
}

void IAPController::OnPurchaseFailed(const engine::Product& product,
                                     engine::PurchaseFailureReason reason) {
    engine::Log::Error("[IAPController] Purchase Failed: productId: " + product.definition.id +
                       ", reason: " + engine::ToString(reason));
}

}  // namespace quiz

ENGINE_COMPONENT(quiz::IAPController);
