#include "engine/services/store.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/assets/resources.h"
#include "engine/assets/text_asset.h"
#include "engine/core/application.h"
#include "engine/core/engine_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "engine/core/scene_manager.h"
#include "engine/json/record.h"
#include "engine/services/store_sheet.h"
#include "engine/services/translation.h"
#include "engine/storage/files.h"
#include "engine/ui/input.h"

namespace engine {

const PayoutDefinition* ProductDefinition::Payout(const std::string& subtype) const {
    for (const auto& p : payouts)
        if (p.subtype == subtype) return &p;
    return nullptr;
}

Product* ProductCollection::WithID(const std::string& id) {
    for (auto& p : products_)
        if (p.definition.id == id) return &p;
    return nullptr;
}

const Product* ProductCollection::WithID(const std::string& id) const {
    for (const auto& p : products_)
        if (p.definition.id == id) return &p;
    return nullptr;
}

ConfigurationBuilder& ConfigurationBuilder::AddProduct(const std::string& id, ProductType type) {
    ProductDefinition d;
    d.id = id;
    d.storeSpecificId = id;
    d.type = type;
    return AddProducts({d});
}

ConfigurationBuilder& ConfigurationBuilder::AddProduct(const std::string& id, ProductType type,
                                                       PayoutDefinition payout) {
    ProductDefinition d;
    d.id = id;
    d.storeSpecificId = id;
    d.type = type;
    d.payouts.push_back(std::move(payout));
    return AddProducts({d});
}

ConfigurationBuilder& ConfigurationBuilder::AddProducts(
    const std::vector<ProductDefinition>& definitions) {
    for (const auto& d : definitions) {
        auto same = std::find_if(products_.begin(), products_.end(),
                                 [&](const auto& p) { return p.id == d.id; });
        if (same != products_.end())
            *same = d;
        else
            products_.push_back(d);
    }
    return *this;
}

const char* ToString(InitializationFailureReason reason) {
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable:
            return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown:
            return "AppNotKnown";
    }
    return "Unknown";
}

namespace {
constexpr std::pair<PurchaseFailureReason, const char*> kFailureNames[] = {
    {PurchaseFailureReason::PurchasingUnavailable, "PurchasingUnavailable"},
    {PurchaseFailureReason::ExistingPurchasePending, "ExistingPurchasePending"},
    {PurchaseFailureReason::ProductUnavailable, "ProductUnavailable"},
    {PurchaseFailureReason::SignatureInvalid, "SignatureInvalid"},
    {PurchaseFailureReason::UserCancelled, "UserCancelled"},
    {PurchaseFailureReason::PaymentDeclined, "PaymentDeclined"},
    {PurchaseFailureReason::DuplicateTransaction, "DuplicateTransaction"},
    {PurchaseFailureReason::Unknown, "Unknown"},
};
}  // namespace

const char* ToString(PurchaseFailureReason reason) {
    for (const auto& [r, name] : kFailureNames)
        if (r == reason) return name;
    return "Unknown";
}

PurchaseFailureReason PurchaseFailureReasonFromString(const std::string& name) {
    for (const auto& [r, n] : kFailureNames)
        if (name == n) return r;
    return PurchaseFailureReason::Unknown;
}

const StorePriceTable* StoreSimulation::PriceTable(const std::string& language) const {
    for (const auto& t : priceTables)
        if (t.language == language) return &t;
    return nullptr;
}

const StoreCatalogueItem* StoreSimulation::Item(const std::string& productId) const {
    for (const auto& i : products)
        if (i.productId == productId) return &i;
    return nullptr;
}

std::string Store::FormatPrice(const StorePriceTable& table, double price) {
    const int decimals = std::clamp(table.decimals, 0, 6);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, price);
    std::string amount = buf;
    if (auto dot = amount.find('.'); dot != std::string::npos)
        amount.replace(dot, 1, table.decimalSeparator);
    std::string text = table.format.empty() ? std::string("{price}") : table.format;
    if (auto at = text.find("{price}"); at != std::string::npos)
        text.replace(at, 7, amount);
    else
        text += " " + amount;
    return text;
}

namespace {

constexpr const char* kSettingsAsset = "details/settings/Store";
constexpr const char* kSheetTemplate = "templates/Store/PurchaseSheet";

struct State {
    IStoreListener* listener = nullptr;
    bool initialized = false;
    std::string metadataLanguage;
    std::optional<StoreSimulation> simulation;
    std::string ledgerPath;
    // The unreadable ledger already reported in this run (its error text).
    std::string ledgerErrorLogged;
    bool purchaseOpen = false;
    std::string openProductId;
    Ref<GameObject> sheet;
    // Takes the back key while a sheet is open, before any screen sees it.
    std::optional<EngineLoop::SystemId> backKey;
};

State& S() {
    static State s;
    return s;
}

StoreSimulation LoadSimulation() {
    StoreSimulation sim;
    if (auto asset = Resources::Load<TextAsset>(kSettingsAsset)) {
        if (auto st = json::FromJsonInto(asset->text(), sim); !st)
            Log::Error(std::string("Store settings ") + kSettingsAsset +
                       " unreadable: " + st.error());
    } else {
        Log::Warning(std::string("Store settings ") + kSettingsAsset +
                     " are missing; the store sells nothing");
    }
    const CommandLine& options = Application::options();
    if (options.Has("store-outcome")) sim.outcome = options.Get("store-outcome");
    if (options.Has("store-failure")) sim.failureReason = options.Get("store-failure");
    if (options.Has("store-answer")) sim.answer = options.Get("store-answer");
    static const char* kOutcomes[] = {"success", "cancel", "failure", "pending"};
    if (std::find(std::begin(kOutcomes), std::end(kOutcomes), sim.outcome) == std::end(kOutcomes)) {
        Log::Warning("Store outcome '" + sim.outcome +
                     "' is not one of success, cancel, failure, pending; using success");
        sim.outcome = "success";
    }
    return sim;
}

void WriteMetadata(Product& product, const StoreSimulation& sim, const std::string& language) {
    const StoreCatalogueItem* item = sim.Item(product.definition.storeSpecificId);
    if (!item) return;
    product.metadata.localizedTitle =
        item->titleTerm.empty() ? product.definition.id : Translation::Get(item->titleTerm);
    product.metadata.localizedDescription =
        item->descriptionTerm.empty() ? std::string() : Translation::Get(item->descriptionTerm);
    const StorePriceTable* table = sim.PriceTable(language);
    if (!table && !sim.priceTables.empty()) table = &sim.priceTables.front();
    if (table && item->tier >= 0 && item->tier < static_cast<int>(table->prices.size())) {
        product.metadata.localizedPrice = table->prices[static_cast<std::size_t>(item->tier)];
        product.metadata.localizedPriceString =
            Store::FormatPrice(*table, product.metadata.localizedPrice);
        product.metadata.isoCurrencyCode = table->currency;
    }
}

class SimulatedController final : public IStoreController {
  public:
    ProductCollection& products() override {
        // Prices and titles follow the game's language.
        State& s = S();
        if (s.metadataLanguage != Translation::CurrentLanguage()) {
            s.metadataLanguage = Translation::CurrentLanguage();
            for (auto& p : collection.all())
                WriteMetadata(p, Store::Simulation(), s.metadataLanguage);
        }
        return collection;
    }
    void InitiatePurchase(const std::string& productId) override;
    void ConfirmPendingPurchase(const Product& product) override;

    ProductCollection collection;
};

class SimulatedExtensions final : public IExtensionProvider {
  public:
    void RestoreTransactions(std::function<void(bool)> done) override;
};

SimulatedController& TheController() {
    static SimulatedController c;
    return c;
}

SimulatedExtensions& TheExtensions() {
    static SimulatedExtensions e;
    return e;
}

// A ledger that exists but cannot be read fails: writing over it would lose the
// payments it holds.
Result<StoreLedger> LoadLedger() {
    StoreLedger ledger;
    const std::string path = Store::LedgerPath();
    if (!Files::Exists(path)) return Result<StoreLedger>::Ok(std::move(ledger));
    auto text = Files::ReadAllText(path);
    if (!text)
        return Result<StoreLedger>::Fail("Store ledger unreadable (" + path + "): " + text.error());
    if (auto st = json::FromJsonInto(*text, ledger); !st)
        return Result<StoreLedger>::Fail("Store ledger unreadable (" + path + "): " + st.error());
    return Result<StoreLedger>::Ok(std::move(ledger));
}

bool WriteLedger(const StoreLedger& ledger) {
    const std::string path = Store::LedgerPath();
    if (auto st = Files::WriteAtomic(path, json::ToJson(ledger, true)); !st) {
        Log::Error("Store ledger could not be written (" + path + "): " + st.error());
        return false;
    }
    return true;
}

void Fail(const std::string& productId, PurchaseFailureReason reason) {
    State& s = S();
    if (!s.listener) return;
    Product stub;
    if (const Product* known = TheController().collection.WithID(productId))
        stub = *known;
    else
        stub.definition.id = productId;
    s.listener->OnPurchaseFailed(stub, reason);
}

void Confirm(const std::string& transactionId) {
    StoreLedger ledger = Store::ReadLedger();
    for (auto& e : ledger.entries) {
        if (e.transactionId != transactionId || e.confirmed) continue;
        if (Store::beforeConfirm) Store::beforeConfirm(e);
        e.confirmed = true;
        WriteLedger(ledger);
        return;
    }
}

void Deliver(const StoreLedgerEntry& entry) {
    State& s = S();
    if (!s.listener || !s.initialized) return;
    const Product* known = TheController().collection.WithID(entry.productId);
    if (!known) {
        Log::Warning("Store: payment " + entry.transactionId + " is for " + entry.productId +
                     ", which the game did not configure; it stays open");
        return;
    }
    PurchaseEventArgs args;
    args.purchasedProduct = *known;
    args.purchasedProduct.transactionID = entry.transactionId;
    args.purchasedProduct.hasReceipt = true;
    if (Store::beforeDeliver) Store::beforeDeliver(entry);
    const PurchaseProcessingResult result = s.listener->ProcessPurchase(args);
    if (result == PurchaseProcessingResult::Complete) Confirm(entry.transactionId);
}

void CloseSheet() {
    State& s = S();
    if (s.sheet) GameObject::Destroy(s.sheet.get());
    s.sheet = nullptr;
    if (s.backKey) EngineLoop::RemoveSystem(*s.backKey);
    s.backKey.reset();
}

void SimulatedController::InitiatePurchase(const std::string& productId) {
    State& s = S();
    if (!s.initialized) {
        Log::Warning("Store: purchase of " + productId + " before the store is initialised");
        Fail(productId, PurchaseFailureReason::PurchasingUnavailable);
        return;
    }
    const Product* product = products().WithID(productId);
    if (!product || !product->availableToPurchase) {
        Fail(productId, PurchaseFailureReason::ProductUnavailable);
        return;
    }
    if (s.purchaseOpen) {
        // One sheet at a time: the open one says why the second tap did nothing.
        Log::Warning("Store: the purchase of " + s.openProductId + " is still open; " + productId +
                     " is refused until it is finished");
        if (auto* sheet = s.sheet ? s.sheet->GetComponent<StorePurchaseSheet>() : nullptr)
            sheet->ShowBusyNotice();
        Fail(productId, PurchaseFailureReason::ExistingPurchasePending);
        return;
    }
    s.purchaseOpen = true;
    s.openProductId = productId;
    Log::Info("Store: purchase sheet for " + productId);
    auto prefab = Prefab::Load(kSheetTemplate);
    GameObject* root = prefab ? prefab->Instantiate(nullptr) : nullptr;
    if (!root) {
        Log::Error(std::string("Store: the purchase sheet template ") + kSheetTemplate +
                   " is missing");
        return;  // still open: AnswerBuy / AnswerCancel finish it
    }
    SceneManager::DontDestroyOnLoad(root);
    s.sheet = root;
    // The screens under the sheet read the back key in their updates; this runs
    // in the input phase, after the keys of the frame are in.
    s.backKey = EngineLoop::AddSystem(Phase::Input, [] {
        if (S().sheet && Input::KeyDownUnused("escape")) {
            Input::ConsumeKeyDown("escape");
            Store::AnswerCancel();
        }
    });
    if (auto* sheet = root->GetComponent<StorePurchaseSheet>()) {
        const StoreSimulation& sim = Store::Simulation();
        sheet->Show(
            product->metadata.localizedTitle, product->metadata.localizedDescription,
            product->metadata.localizedPriceString,
            sim.answer == "auto" ? std::optional<float>(sim.autoAnswerSeconds) : std::nullopt);
    }
}

void SimulatedController::ConfirmPendingPurchase(const Product& product) {
    if (product.transactionID.empty()) return;
    Confirm(product.transactionID);
}

void SimulatedExtensions::RestoreTransactions(std::function<void(bool)> done) {
    const StoreLedger ledger = Store::ReadLedger();
    for (const auto& e : ledger.entries) {
        const Product* p = TheController().collection.WithID(e.productId);
        if (e.confirmed && p && p->definition.type == ProductType::NonConsumable) Deliver(e);
    }
    if (done) done(true);
}

}  // namespace

Status Store::InitializeServices(const std::string& environment) {
    Log::Info("Store: online services started in environment \"" + environment + "\"");
    return Status::Ok();
}

void Store::Initialize(IStoreListener* listener, const ConfigurationBuilder& builder) {
    State& s = S();
    CloseSheet();
    s.purchaseOpen = false;
    s.listener = listener;
    s.initialized = false;
    const StoreSimulation& sim = Simulation();
    auto& collection = TheController().collection;
    collection.all().clear();
    s.metadataLanguage = Translation::CurrentLanguage();
    for (const auto& d : builder.products()) {
        if (!sim.Item(d.storeSpecificId)) {
            Log::Warning("Store: product " + d.id + " is not in the store's catalogue");
            continue;
        }
        Product p;
        p.definition = d;
        p.availableToPurchase = d.enabled;
        WriteMetadata(p, sim, s.metadataLanguage);
        collection.all().push_back(std::move(p));
    }
    if (!listener) return;
    if (collection.all().empty()) {
        listener->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable);
        return;
    }
    s.initialized = true;
    listener->OnInitialized(TheController(), TheExtensions());
    // Payments the game has not confirmed yet reach it again, and so do the
    // non-consumables the player owns (the game may have lost its own record).
    for (const auto& e : ReadLedger().entries) {
        if (S().listener != listener) break;
        const Product* p = TheController().collection.WithID(e.productId);
        if (!e.confirmed || (p && p->definition.type == ProductType::NonConsumable)) Deliver(e);
    }
}

void Store::Shutdown() {
    State& s = S();
    CloseSheet();
    s.purchaseOpen = false;
    s.openProductId.clear();
    s.listener = nullptr;
    s.initialized = false;
}

bool Store::IsInitialized() { return S().initialized; }
IStoreController* Store::Controller() { return S().initialized ? &TheController() : nullptr; }
IExtensionProvider* Store::Extensions() { return S().initialized ? &TheExtensions() : nullptr; }
bool Store::IsPurchaseOpen() { return S().purchaseOpen; }
const std::string& Store::OpenPurchaseProductId() { return S().openProductId; }

void Store::AnswerBuy() {
    State& s = S();
    if (!s.purchaseOpen) return;
    const std::string productId = s.openProductId;
    const StoreSimulation& sim = Simulation();
    CloseSheet();
    if (sim.outcome == "cancel") {
        s.purchaseOpen = false;
        Fail(productId, PurchaseFailureReason::UserCancelled);
        return;
    }
    if (sim.outcome == "failure") {
        s.purchaseOpen = false;
        Fail(productId, PurchaseFailureReasonFromString(sim.failureReason));
        return;
    }
    // The payment is on record before anyone hears of it.
    auto loaded = LoadLedger();
    if (!loaded) {
        Log::Error(loaded.error() + "; no payment is taken");
        s.purchaseOpen = false;
        Fail(productId, PurchaseFailureReason::Unknown);
        return;
    }
    StoreLedger ledger = std::move(loaded).value();
    StoreLedgerEntry entry;
    // Ids never repeat, not even after the ledger was lost: a repeated id would
    // read as a purchase already paid out.
    const auto stamp =
        static_cast<unsigned long long>(std::chrono::duration_cast<std::chrono::microseconds>(
                                            std::chrono::system_clock::now().time_since_epoch())
                                            .count());
    char id[64];
    std::snprintf(id, sizeof id, "sim-%06lld-%llx", static_cast<long long>(ledger.nextTransaction),
                  stamp);
    entry.transactionId = id;
    entry.productId = productId;
    ++ledger.nextTransaction;
    ledger.entries.push_back(entry);
    if (!WriteLedger(ledger)) {
        s.purchaseOpen = false;
        Fail(productId, PurchaseFailureReason::Unknown);
        return;
    }
    if (sim.outcome == "pending") {
        s.purchaseOpen = false;
        Log::Info("Store: payment " + entry.transactionId + " for " + productId +
                  " is pending; it is delivered at the next start");
        return;
    }
    Deliver(entry);
    s.purchaseOpen = false;
}

void Store::AnswerCancel() {
    State& s = S();
    if (!s.purchaseOpen) return;
    const std::string productId = s.openProductId;
    CloseSheet();
    s.purchaseOpen = false;
    Fail(productId, PurchaseFailureReason::UserCancelled);
}

StoreSimulation& Store::Simulation() {
    State& s = S();
    if (!s.simulation) s.simulation = LoadSimulation();
    return *s.simulation;
}

void Store::ReloadSimulation() { S().simulation = LoadSimulation(); }

void Store::SetLedgerPath(std::string path) { S().ledgerPath = std::move(path); }

std::string Store::LedgerPath() {
    const State& s = S();
    return s.ledgerPath.empty() ? DataFolder::Combine("store_ledger.json") : s.ledgerPath;
}

StoreLedger Store::ReadLedger() {
    auto ledger = LoadLedger();
    if (!ledger) {
        // Every start-up of the run reads it again (a language change restarts
        // it); one line says it all until it changes.
        if (S().ledgerErrorLogged != ledger.error()) Log::Error(ledger.error());
        S().ledgerErrorLogged = ledger.error();
        return {};
    }
    S().ledgerErrorLogged.clear();
    return std::move(ledger).value();
}

void Store::Reset() {
    Shutdown();
    State& s = S();
    s.simulation.reset();
    s.ledgerPath.clear();
    s.ledgerErrorLogged.clear();
    s.metadataLanguage.clear();
    TheController().collection.all().clear();
    beforeDeliver = nullptr;
    beforeConfirm = nullptr;
}

}  // namespace engine
