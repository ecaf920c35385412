#pragma once
// In-app purchases. There is no platform store on this machine, so this is a small
// store of our own with the shape a phone store's purchasing layer has: the game
// builds a configuration of products (with payouts), initialises the store with a
// listener, reads the product collection (availability, localized price, title,
// description), initiates purchases, confirms each processed purchase and asks for
// a restore.
//
// Behind it sits a simulated store:
// - the catalogue and the price tables come from the settings asset
//   "details/settings/Store" (one price table per game language, each with its own
//   currency format); the titles and descriptions are terms of the current
//   language (engine::Translation);
// - a purchase opens a sheet over the game (product, price, Buy, Cancel); what a
//   Buy yields is a setting of the simulation (StoreSimulation::outcome), which
//   tests and the command line (--store-outcome, --store-failure, --store-answer)
//   override;
// - every payment is written to a ledger in the data folder ("store_ledger.json",
//   atomically) before the listener hears of it, and stays unconfirmed until the
//   game confirms it. Unconfirmed payments are delivered again at every
//   initialisation, so a purchase the game did not finish (killed, or answered
//   Pending) reaches it at the next start; owned non-consumables are delivered
//   again too, as a phone store reports owned products.
//
// Main thread only; callbacks arrive on it, from Initialize, from a sheet button
// or from RestoreTransactions.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/result.h"

namespace engine {

enum class ProductType { Consumable, NonConsumable };

struct PayoutDefinition {
    std::string subtype;  // what the payout is, e.g. "coins"
    double quantity = 0;
};

struct ProductDefinition {
    std::string id;
    std::string storeSpecificId;
    ProductType type = ProductType::Consumable;
    bool enabled = true;
    std::vector<PayoutDefinition> payouts;
    // The first payout of `subtype`, or nullptr.
    const PayoutDefinition* Payout(const std::string& subtype) const;
};

struct ProductMetadata {
    std::string localizedPriceString;
    std::string localizedTitle;
    std::string localizedDescription;
    std::string isoCurrencyCode;
    double localizedPrice = 0;
};

class Product {
  public:
    ProductDefinition definition;
    ProductMetadata metadata;
    bool availableToPurchase = false;
    // Set while the product is being delivered: the payment's id in the ledger.
    std::string transactionID;
    bool hasReceipt = false;
};

class ProductCollection {
  public:
    // nullptr when the store does not know the id.
    Product* WithID(const std::string& id);
    const Product* WithID(const std::string& id) const;
    std::vector<Product>& all() { return products_; }
    const std::vector<Product>& all() const { return products_; }

  private:
    std::vector<Product> products_;
};

class ConfigurationBuilder {
  public:
    ConfigurationBuilder& AddProduct(const std::string& id, ProductType type);
    ConfigurationBuilder& AddProduct(const std::string& id, ProductType type,
                                     PayoutDefinition payout);
    ConfigurationBuilder& AddProducts(const std::vector<ProductDefinition>& definitions);
    // In the order added; a second definition of an id replaces the first.
    const std::vector<ProductDefinition>& products() const { return products_; }

  private:
    std::vector<ProductDefinition> products_;
};

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };

enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown
};

const char* ToString(InitializationFailureReason reason);
const char* ToString(PurchaseFailureReason reason);
// Unknown names read as Unknown.
PurchaseFailureReason PurchaseFailureReasonFromString(const std::string& name);

// What the listener answers for a delivered purchase. Complete: the store marks
// it confirmed at once. Pending: it stays open until ConfirmPendingPurchase, and
// is delivered again at the next initialisation.
enum class PurchaseProcessingResult { Complete, Pending };

struct PurchaseEventArgs {
    Product purchasedProduct;
};

class IStoreController {
  public:
    virtual ~IStoreController() = default;
    virtual ProductCollection& products() = 0;
    virtual void InitiatePurchase(const std::string& productId) = 0;
    virtual void ConfirmPendingPurchase(const Product& product) = 0;
};

class IExtensionProvider {
  public:
    virtual ~IExtensionProvider() = default;
    // Delivers every confirmed non-consumable of the ledger again (with its
    // original transaction id), then calls `done(true)`.
    virtual void RestoreTransactions(std::function<void(bool)> done) = 0;
};

class IStoreListener {
  public:
    virtual ~IStoreListener() = default;
    virtual void OnInitialized(IStoreController& controller, IExtensionProvider& extensions) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& args) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
};

// One price table: the prices of one game language and how they are written.
struct StorePriceTable {
    std::string language;  // as the game names it: "English", "Russian", ...
    std::string currency;  // ISO code
    std::string format;    // "{price}" is replaced by the amount
    std::string decimalSeparator = ".";
    int decimals = 2;
    std::vector<double> prices;  // by price tier
    template <class F>
    void Describe(F& f) {
        f("language", language);
        f("currency", currency);
        f("format", format);
        f("decimalSeparator", decimalSeparator);
        f("decimals", decimals);
        f("prices", prices);
    }
};

// A product as the store's console lists it.
struct StoreCatalogueItem {
    std::string productId;
    std::string titleTerm;        // term of the localized title
    std::string descriptionTerm;  // term of the localized description
    int tier = 0;                 // index into every price table
    template <class F>
    void Describe(F& f) {
        f("productId", productId);
        f("titleTerm", titleTerm);
        f("descriptionTerm", descriptionTerm);
        f("tier", tier);
    }
};

// The simulation's settings.
struct StoreSimulation {
    // What a Buy on the sheet yields: "success", "cancel", "failure" (with
    // failureReason) or "pending" (paid, delivered only at the next start).
    std::string outcome = "success";
    std::string failureReason = "PaymentDeclined";
    // "player": the sheet waits for Buy or Cancel; "auto": it presses Buy itself
    // after autoAnswerSeconds (unattended runs).
    std::string answer = "player";
    float autoAnswerSeconds = 0.5f;
    std::vector<StoreCatalogueItem> products;
    std::vector<StorePriceTable> priceTables;
    template <class F>
    void Describe(F& f) {
        f("outcome", outcome);
        f("failureReason", failureReason);
        f("answer", answer);
        f("autoAnswerSeconds", autoAnswerSeconds);
        f("products", products);
        f("priceTables", priceTables);
    }

    const StorePriceTable* PriceTable(const std::string& language) const;
    const StoreCatalogueItem* Item(const std::string& productId) const;
};

// One payment the store took.
struct StoreLedgerEntry {
    std::string transactionId;
    std::string productId;
    bool confirmed = false;
    template <class F>
    void Describe(F& f) {
        f("transactionId", transactionId);
        f("productId", productId);
        f("confirmed", confirmed);
    }
};

struct StoreLedger {
    std::int64_t nextTransaction = 1;
    std::vector<StoreLedgerEntry> entries;
    template <class F>
    void Describe(F& f) {
        f("nextTransaction", nextTransaction);
        f("entries", entries);
    }
};

class Store {
  public:
    // The purchase platform's online services; here they only log the environment.
    static Status InitializeServices(const std::string& environment);

    // Starts the store for `listener` with the products of `builder` that the
    // catalogue knows (enabled ones only are available). Answers at once with
    // OnInitialized (or OnInitializeFailed when no product is known), then delivers
    // every unconfirmed payment of the ledger and every owned non-consumable. A second Initialize replaces the
    // listener. The listener must call Shutdown before it goes away.
    static void Initialize(IStoreListener* listener, const ConfigurationBuilder& builder);
    // Forgets the listener and closes an open sheet (its purchase is cancelled).
    static void Shutdown();
    static bool IsInitialized();
    static IStoreController* Controller();
    static IExtensionProvider* Extensions();

    // Whether a purchase sheet is open (or its answer is being delivered).
    static bool IsPurchaseOpen();
    static const std::string& OpenPurchaseProductId();

    // Sheet answers (also what the sheet's buttons call).
    static void AnswerBuy();
    static void AnswerCancel();

    // The simulation's settings: read from the asset (and the command line) at the
    // first use; tests change them in place.
    static StoreSimulation& Simulation();
    // Reads the asset and the command line again.
    static void ReloadSimulation();
    // Where the ledger is kept; empty goes back to the data folder.
    static void SetLedgerPath(std::string path);
    static std::string LedgerPath();
    // An unreadable ledger reads as empty and is logged once in a run (until
    // Reset, or until it reads again).
    static StoreLedger ReadLedger();

    // Test seams of the simulation: run just before a payment is delivered to the
    // listener, and just before a processed payment is marked confirmed.
    static inline std::function<void(const StoreLedgerEntry&)> beforeDeliver;
    static inline std::function<void(const StoreLedgerEntry&)> beforeConfirm;

    // Writes a price in a table's format: 0.99 in "{price} €" with "," as the
    // separator reads "0,99 €".
    static std::string FormatPrice(const StorePriceTable& table, double price);

    // Everything back to the start: no listener, settings read again, no sheet (tests).
    static void Reset();
};

}  // namespace engine
