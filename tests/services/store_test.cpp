// The simulated store on its own, with a listener that records what it hears.
#include "engine/services/store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/services/translation.h"
#include "engine/storage/files.h"
#include "engine/testing/harness.h"
#include "support/temp_dir.h"

namespace {

using engine::PurchaseProcessingResult;
using engine::Store;

// Set answer before buying: ProcessPurchase returns it, and Pending leaves the purchase owed until
// it is confirmed.
class Recorder : public engine::IStoreListener {
  public:
    void OnInitialized(engine::IStoreController& c, engine::IExtensionProvider&) override {
        controller = &c;
    }
    void OnInitializeFailed(engine::InitializationFailureReason reason) override {
        initFailure = engine::ToString(reason);
    }
    PurchaseProcessingResult ProcessPurchase(const engine::PurchaseEventArgs& args) override {
        // Repeated ids are kept, so a purchase delivered again shows as a second equal entry.
        delivered.push_back(args.purchasedProduct.transactionID);
        // A copy of the product, kept so that a test can confirm the purchase after the callback
        // has returned.
        last = args.purchasedProduct;
        return answer;
    }
    void OnPurchaseFailed(const engine::Product& p, engine::PurchaseFailureReason reason) override {
        failures.push_back(p.definition.id + ":" + engine::ToString(reason));
    }
    // Stays null until initialization succeeds, so Start has to come before Buy, which uses it
    // unchecked.
    engine::IStoreController* controller = nullptr;
    std::string initFailure;
    std::vector<std::string> delivered;
    std::vector<std::string> failures;
    engine::Product last;
    PurchaseProcessingResult answer = PurchaseProcessingResult::Complete;
};

class StoreTest : public ::testing::Test {
  protected:
    // The store and the language are static, so each test resets them and keeps its ledger in a
    // temporary folder of its own.
    void SetUp() override {
        Store::Reset();
        Store::SetLedgerPath(dir / "ledger.json");
        engine::Translation::Reset();
    }
    void TearDown() override {
        Store::Reset();
        h.StepFrames(1);  // an open sheet goes with the frame
        // Puts back the options that the command-line test replaces, so they do not reach the next
        // test.
        engine::Application::SetOptions({});
    }
    // Calling this again stands for the next start of the game: same listener, same ledger. The
    // third product is there to be left out, as the store's catalogue does not have it.
    void Start() {
        engine::ConfigurationBuilder b;
        b.AddProduct("geoquiz.coins.small", engine::ProductType::Consumable, {"coins", 500});
        b.AddProduct("geoquiz.removeads_forever", engine::ProductType::NonConsumable);
        b.AddProduct("not.in.the.catalogue", engine::ProductType::Consumable);
        Store::Initialize(&listener, b);
    }
    // The request opens the purchase sheet and AnswerBuy accepts it. The outcome reaches the
    // listener before this returns, so tests check it without stepping frames.
    void Buy(const std::string& id) {
        listener.controller->InitiatePurchase(id);
        Store::AnswerBuy();
    }
    engine::testing::Harness h;
    TempDir dir{"geoquiz_store"};
    Recorder listener;
};

TEST_F(StoreTest, KnowsOnlyTheCatalogueAndPricesInTheLanguage) {
    Start();
    ASSERT_NE(listener.controller, nullptr);
    auto& products = listener.controller->products();
    EXPECT_EQ(products.WithID("not.in.the.catalogue"), nullptr);
    ASSERT_NE(products.WithID("geoquiz.coins.small"), nullptr);
    EXPECT_EQ(products.WithID("geoquiz.coins.small")->metadata.localizedPriceString, "$0.99");
    EXPECT_EQ(products.WithID("geoquiz.coins.small")->definition.Payout("coins")->quantity, 500);
    ASSERT_TRUE(engine::Translation::SetLanguage("French"));
    // The product is looked up again after the language change, because its price and title follow
    // the current language.
    EXPECT_EQ(listener.controller->products()
                  .WithID("geoquiz.coins.small")
                  ->metadata.localizedPriceString,
              "0,99 €");
    EXPECT_EQ(
        listener.controller->products().WithID("geoquiz.coins.small")->metadata.localizedTitle,
        "500 pièces (GeoQuiz)");

    // When none of the products asked for is known, initialization fails instead of succeeding
    // with an empty list, and the listener gets no controller.
    Recorder empty;
    Store::Initialize(&empty, engine::ConfigurationBuilder().AddProduct(
                                  "nothing", engine::ProductType::Consumable));
    EXPECT_EQ(empty.initFailure, "NoProductsAvailable");
    EXPECT_EQ(empty.controller, nullptr);
}

TEST_F(StoreTest, APurchaseAnsweredPendingComesBackUntilConfirmed) {
    Start();
    listener.answer = PurchaseProcessingResult::Pending;
    Buy("geoquiz.coins.small");
    ASSERT_EQ(listener.delivered.size(), 1u);
    // Copied, as the next delivery may move the vector's elements.
    const std::string id = listener.delivered[0];

    // Deliveries go 1 after buying, 2 after this start, and still 2 after the start that follows
    // the confirmation.
    Start();  // the next start
    ASSERT_EQ(listener.delivered, (std::vector<std::string>{id, id})) << "same payment, same id";
    listener.controller->ConfirmPendingPurchase(listener.last);
    Start();
    EXPECT_EQ(listener.delivered.size(), 2u) << "confirmed: not delivered again";
    // Confirming marks the ledger entry and does not remove it.
    EXPECT_TRUE(Store::ReadLedger().entries.at(0).confirmed);
}

TEST_F(StoreTest, OutcomesComeFromTheCommandLine) {
    engine::CommandLine options;
    options.extra = {{"store-outcome", "failure"}, {"store-failure", "SignatureInvalid"}};
    engine::Application::SetOptions(options);
    // The options are in place before the simulation is reloaded, and both come before the
    // purchase whose outcome they decide.
    Store::ReloadSimulation();
    Start();
    Buy("geoquiz.coins.small");
    EXPECT_TRUE(listener.delivered.empty());
    EXPECT_EQ(listener.failures, std::vector<std::string>{"geoquiz.coins.small:SignatureInvalid"});
    // A failed purchase leaves no ledger entry, so a later start has nothing to deliver.
    EXPECT_TRUE(Store::ReadLedger().entries.empty());
}

// A ledger that cannot be read is not written over: its payments would be lost.
TEST_F(StoreTest, ADamagedLedgerTakesNoPaymentAndIsKept) {
    const std::string path = dir / "ledger.json";
    // The JSON breaks off in the middle of an entry, and is written before Start so that the store
    // meets it as it is.
    ASSERT_TRUE(engine::Files::WriteAllText(path, "{\"entries\": [{\"transactionId\": "));
    Start();
    Buy("geoquiz.coins.small");
    EXPECT_TRUE(listener.delivered.empty());
    // The store still starts and hands out a controller; it is the purchase that fails.
    EXPECT_EQ(listener.failures, std::vector<std::string>{"geoquiz.coins.small:Unknown"});
    EXPECT_EQ(*engine::Files::ReadAllText(path), "{\"entries\": [{\"transactionId\": ");
}

TEST_F(StoreTest, PricesAreWrittenInTheTablesFormat) {
    // A table gives the language, currency, pattern, decimal mark and number of decimals. So 14.9
    // with two decimals and a comma becomes 14,90 and replaces {price} in the pattern, while 249
    // with no decimals shows no mark. In the English pattern the $ is plain text before the
    // placeholder.
    const struct {
        engine::StorePriceTable table;
        double price;
        const char* shown;
    } cases[] = {
        {{"English", "USD", "${price}", ".", 2, {}}, 0.99, "$0.99"},
        {{"Russian", "RUB", "{price} ₽", ",", 0, {}}, 249, "249 ₽"},
        {{"German", "EUR", "{price} €", ",", 2, {}}, 6.99, "6,99 €"},
        {{"Portuguese", "BRL", "R$ {price}", ",", 2, {}}, 14.9, "R$ 14,90"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Store::FormatPrice(c.table, c.price), c.shown) << c.table.language;
}

}  // namespace
