// The shop panel selling through the store: the purchase sheet, what each
// outcome pays, and that a payment is paid out exactly once, across restarts and
// re-deliveries.
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/game_settings.h"
#include "core/save_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/services/store.h"
#include "engine/services/translation.h"
#include "engine/storage/file_writer.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "monetization/iap_controller.h"
#include "monetization/iap_product_button.h"
#include "monetization/shopping.h"
#include "play/my_contr.h"
#include "popups_game/popup_fixture.h"
#include "support/temp_dir.h"

namespace quiz::testing {
namespace {

namespace sqlite_probe {
// A preference as the database file holds it, through a connection of its own.
void ReadCommitted(const std::string& db, const std::string& key, std::string& out) {
    // Cleared first, so a database that does not open, an absent key and a NULL value all leave an
    // empty string. The separate read-only connection sees only what has been committed, not what
    // the game's own connection still holds open.
    out.clear();
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(handle, "SELECT value FROM prefs WHERE key = ?", -1, &st, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW)
                if (const unsigned char* text = sqlite3_column_text(st, 0))
                    out = reinterpret_cast<const char*>(text);
        }
        sqlite3_finalize(st);
    }
    // SQLite can hand back a handle even when opening fails, so the close stands outside the
    // success branch; closing null does nothing. The statement has to be finalized before this, or
    // the close would be refused as busy.
    sqlite3_close(handle);
}
}  // namespace sqlite_probe

constexpr const char* kSmall = "geoquiz.coins.small";
constexpr const char* kLarge = "geoquiz.coins.large";

// Adds a simulated store to the popup scene. The usual path is OpenShop, Press on a pack, then
// PressSheet on the sheet that opens; the checks compare the coin balance, the preferences and the
// store's ledger.
class PurchasesTest : public PopupFixture {
  protected:
    void SetUp() override {
        // The base has to run first: it creates the settings and the controller that the lines
        // below fill in.
        PopupFixture::SetUp();
        engine::Store::Reset();
        // The ledger has a directory apart from the preferences, so the store's record of payments
        // and the game's own record can be changed independently.
        engine::Store::SetLedgerPath(ledger_.path() + "/store_ledger.json");
        engine::Translation::SetLanguage("English");
        Settings().inAppProducts = {{kSmall, 500, "", "", "_ui/coins_small"},
                                    {"geoquiz.coins.medium", 1500, "", "", "_ui/coins_medium"},
                                    {kLarge, 5000, "", "", "_ui/coins_large"}};
        Settings().disableAdsOnPurchase = true;
        // The controller gets the list as well as the settings, since the game scene was already
        // set up by the base before these products existed.
        gc->SetInAppProducts(Settings().inAppProducts);
    }
    void TearDown() override {
        PopupFixture::TearDown();
        engine::Store::Reset();
        engine::Translation::SetLanguage("English");
    }

    // The shop panel as the game scene has it, open, with the store started.
    void OpenShop(bool enableIAP = true) {
        panel = LoadWindow("ShopPanel");
        // Set while the panel is still hidden, because it has to be in place when Shopping first
        // becomes active.
        panel->GetComponent<Shopping>()->enableIAP = enableIAP;
        Show(panel);
        // A store listener that is already running is kept, so a shop opened after Restart works
        // with the controller that Restart made.
        if (!iap) StartStore();
        panel->GetComponent<MyContr>()->Show_Shopping();
        h.StepFrames(2);
    }
    void StartStore() {
        iap = gc->gameObject()->AddComponent<IAPController>();
        h.StepFrames(1);
    }
    // The game goes and starts again: the store hears of a new listener.
    void Restart() {
        // Only the IAP controller is replaced. The game controller, its coins and the ledger stay,
        // which is why a balance taken before a restart can be compared with one taken after it.
        // The frame in between lets the old component go before the new one registers.
        engine::GameObject::Destroy(iap.get());
        h.StepFrames(1);
        StartStore();
    }
    engine::GameObject* Pack(const std::string& name) {
        return panel->Find("Shop/Panel/Packs/" + name);
    }
    void Press(const std::string& pack) {
        // Presses the component directly, without a pointer event, so the button's place on the
        // screen and whatever covers it play no part.
        Pack(pack)->GetComponent<engine::Button>()->Press();
        h.StepFrames(1);
    }
    void PressSheet(const std::string& button) {
        auto* b = h.Find("PurchaseSheet/Sheet/" + button);
        ASSERT_NE(b, nullptr) << "no purchase sheet";
        b->GetComponent<engine::Button>()->Press();
        h.StepFrames(1);
    }
    int Sheets() const {
        // The sheet is a root kept outside the game's canvas, hence the search through KeptRoots.
        // The IsAlive test leaves out a sheet that is destroyed but still listed.
        int n = 0;
        for (auto* root : engine::SceneManager::KeptRoots())
            n += root->name() == "PurchaseSheet" && root->IsAlive();
        return n;
    }
    std::vector<engine::StoreLedgerEntry> Ledger() const {
        return engine::Store::ReadLedger().entries;
    }
    // What the next start reads: the committed preferences, not the pending ones.
    int CommittedInt(const std::string& key) {
        // Reopening the same file makes the value come from disk rather than from memory. The
        // preferences are open again afterwards, so the test can go on using them.
        engine::PlayerPrefs::Close();
        EXPECT_TRUE(engine::PlayerPrefs::Open(PrefsFile()));
        return engine::PlayerPrefs::GetInt(key, 0);
    }
    std::string PrefsFile() const { return (std::filesystem::path(dir()) / "prefs.db").string(); }
    // Repeats the path that PopupFixture::SetUp builds, since dir_ is private there. The two have
    // to change together, or PrefsFile would name a different database from the one the game
    // writes.
    std::string dir() const {
        return (std::filesystem::temp_directory_path() /
                ("geoquiz_popups_" + std::to_string(::getpid())))
            .string();
    }

    TempDir ledger_{"geoquiz_ledger"};
    // Stays non-null after Destroy, so OpenShop has to assign a new panel before Pack or Press is
    // used again.
    engine::GameObject* panel = nullptr;
    // Reads as empty once its component is destroyed; OpenShop relies on that to decide whether to
    // start the store.
    engine::Ref<IAPController> iap;
};

// Follows one consumable from press to payout. With 500 coins before, the balance is still 500
// while the sheet is open, 1000 after Buy, and still 1000 when the same transaction arrives a
// second time.
TEST_F(PurchasesTest, APackOpensTheSheetAndPaysItsCoinsOnceWhenBought) {
    OpenShop();
    const int before = gc->Coins();
    EXPECT_EQ(h.Text(Pack("Pack1")->Find("Price")), "$0.99");
    EXPECT_EQ(h.Text(Pack("Pack1")->Find("Label")), "500 coins")
        << "the store's app name in brackets goes";

    Press("Pack1");
    ASSERT_EQ(Sheets(), 1);
    EXPECT_EQ(h.Text("PurchaseSheet/Sheet/Title"), "500 coins");
    EXPECT_EQ(h.Text("PurchaseSheet/Sheet/Price"), "$0.99");
    EXPECT_EQ(gc->Coins(), before) << "nothing is paid before Buy";

    PressSheet("Buy");
    EXPECT_EQ(Sheets(), 0);
    EXPECT_EQ(gc->Coins(), before + 500);
    EXPECT_EQ(engine::PlayerPrefs::GetString(Shopping::kPurchasedKey, ""), "")
        << "a consumable is not owned";
    EXPECT_TRUE(Pack("Pack1")->activeSelf());
    EXPECT_TRUE(Pack("Pack1")->GetComponent<engine::Button>()->interactable());
    const auto ledger = Ledger();
    ASSERT_EQ(ledger.size(), 1u);
    EXPECT_TRUE(ledger[0].confirmed) << "the store hears the purchase is done";

    // The same payment delivered again (a store that lost the confirmation).
    engine::PurchaseEventArgs again;
    // A copy of the store's product with the old transaction id stands for the repeated delivery.
    // The answer must still be Complete, which tells the store to stop delivering it, although no
    // coins are added.
    again.purchasedProduct = *engine::Store::Controller()->products().WithID(kSmall);
    again.purchasedProduct.transactionID = ledger[0].transactionId;
    EXPECT_EQ(iap->ProcessPurchase(again), engine::PurchaseProcessingResult::Complete);
    EXPECT_EQ(gc->Coins(), before + 500) << "a paid transaction pays nothing again";
}

// The coins and the transaction id are on disk before the store is told.
TEST_F(PurchasesTest, ThePayoutIsCommittedBeforeTheStoreHearsOfIt) {
    OpenShop();
    const int before = gc->Coins();
    std::string committedGrant;
    std::string journal;
    // Runs inside PressSheet("Buy"), at the point between payout and confirmation, and fills the
    // two strings above for the checks that follow.
    engine::Store::beforeConfirm = [&](const engine::StoreLedgerEntry& e) {
        // Read the database file itself, as a start after a kill here would.
        engine::FileWriter::Flush();
        sqlite_probe::ReadCommitted(PrefsFile(), IAPController::kGrantedKey, committedGrant);
        sqlite_probe::ReadCommitted(PrefsFile(), SaveManager::kJournalKey, journal);
        EXPECT_FALSE(e.confirmed);
    };
    Press("Pack3");
    PressSheet("Buy");
    // Also shows that the hook ran: otherwise committedGrant would still be empty and could not
    // equal the transaction id.
    EXPECT_EQ(committedGrant, Ledger().at(0).transactionId);
    auto record = SaveManager::StringToStruct(journal);
    ASSERT_TRUE(record.ok()) << journal;
    // The saved record must already include the pack: a balance of 500 has to be on disk as 5500.
    EXPECT_EQ(record->coinsCount, before + 5000);
}

// Ad removal is owned, unlike a coin pack, so the store may deliver it repeatedly. The test does
// so by a restore, by a restart and by a restart with empty preferences, and each time expects one
// entry in the owned list and an unchanged balance.
TEST_F(PurchasesTest, RemovingAdsIsKeptOnceAndHidesItsButton) {
    OpenShop();
    ASSERT_TRUE(Pack("RemoveAds")->activeSelf());
    EXPECT_EQ(h.Text(Pack("RemoveAds")->Find("Label")), "Remove Ads");
    const int before = gc->Coins();
    Press("RemoveAds");
    PressSheet("Buy");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("removeAds", 0), 1);
    EXPECT_EQ(Shopping::PurchasedProducts(), std::vector<std::string>{kRemoveAdsProductId});
    EXPECT_FALSE(Pack("RemoveAds")->activeSelf());
    EXPECT_TRUE(h.LogContains("we BUY REMOVE ADS OK"));
    EXPECT_FALSE(gc->IsAdsAllowed()) << "disableAdsOnPurchase";
    EXPECT_EQ(gc->Coins(), before);

    // A restore delivers it again: still owned once, nothing paid.
    bool restored = false;
    engine::Store::Extensions()->RestoreTransactions([&](bool ok) { restored = ok; });
    EXPECT_TRUE(restored);
    EXPECT_EQ(Shopping::PurchasedProducts(), std::vector<std::string>{kRemoveAdsProductId});

    // It lasts: the next start finds it and keeps the button hidden.
    EXPECT_EQ(CommittedInt("removeAds"), 1);
    // The old panel goes in the frame that Restart steps, so the button checked below belongs to a
    // newly built shop and takes its state from what was stored.
    engine::GameObject::Destroy(panel);
    Restart();
    OpenShop();
    EXPECT_FALSE(Pack("RemoveAds")->activeSelf());
    EXPECT_TRUE(Pack("Pack1")->activeSelf());
    EXPECT_EQ(Shopping::PurchasedProducts(), std::vector<std::string>{kRemoveAdsProductId})
        << "delivered again at the start, listed once";

    // Preferences wiped: the store still reports the product owned at the next start.
    engine::PlayerPrefs::DeleteAll();
    // Saved at once so that the wipe is on disk too. After it, the store is the only place left
    // from which ownership can come back.
    ASSERT_TRUE(engine::PlayerPrefs::Save());
    Restart();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("removeAds", 0), 1);
    EXPECT_EQ(Shopping::PurchasedProducts(), std::vector<std::string>{kRemoveAdsProductId});
    EXPECT_EQ(gc->Coins(), before);
}

TEST_F(PurchasesTest, CancelledAndFailedPurchasesChargeNothing) {
    // The first case shows that the sheet's Cancel wins even when the store is set to succeed; the
    // other two press Buy and let the simulated outcome decide.
    struct Case {
        const char* outcome;
        const char* press;  // the sheet's button
        const char* reason;
    };
    const Case cases[] = {
        {"success", "Cancel", "UserCancelled"},
        {"cancel", "Buy", "UserCancelled"},
        {"failure", "Buy", "PaymentDeclined"},
    };
    OpenShop();
    const int before = gc->Coins();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.outcome) + " / " + c.press);
        // Set before the pack is pressed, so the outcome holds for the whole purchase. The shop
        // stays open between cases, so each one also shows that the purchase before it was fully
        // closed.
        engine::Store::Simulation().outcome = c.outcome;
        Press("Pack2");
        PressSheet(c.press);
        EXPECT_EQ(Sheets(), 0);
        EXPECT_EQ(gc->Coins(), before);
        EXPECT_TRUE(Ledger().empty()) << "no payment was taken";
        EXPECT_TRUE(h.LogContains(
            std::string(
                "[IAPController] Purchase Failed: productId: geoquiz.coins.medium, reason: ") +
            c.reason));
    }
}

// A pending payment is in the ledger but unconfirmed, unlike a cancelled one, which leaves no
// entry. With 500 coins before, the balance is 500 after Buy, 1000 after the first restart and
// still 1000 after the second, because confirmation ends the deliveries.
TEST_F(PurchasesTest, APendingPaymentPaysOnceAfterTheNextStart) {
    OpenShop();
    const int before = gc->Coins();
    engine::Store::Simulation().outcome = "pending";
    Press("Pack1");
    PressSheet("Buy");
    EXPECT_EQ(gc->Coins(), before) << "not delivered yet";
    ASSERT_EQ(Ledger().size(), 1u);
    EXPECT_FALSE(Ledger()[0].confirmed);

    Restart();
    EXPECT_EQ(gc->Coins(), before + 500);
    EXPECT_TRUE(Ledger()[0].confirmed);
    Restart();
    EXPECT_EQ(gc->Coins(), before + 500) << "confirmed: not delivered again";
}

// The refused pack is the 5000 one, so a balance that grows by exactly 500 proves that Buy
// completed the purchase already open and not the later press.
TEST_F(PurchasesTest, ASecondPurchaseWhileOneIsOpenIsRefused) {
    OpenShop();
    const int before = gc->Coins();
    Press("Pack1");
    Press("Pack3");
    EXPECT_EQ(Sheets(), 1) << "no second sheet";
    EXPECT_TRUE(h.Find("PurchaseSheet/Sheet/Notice")->activeSelf());
    EXPECT_EQ(h.Text("PurchaseSheet/Sheet/Notice"), "Finish this purchase first");
    EXPECT_EQ(h.Text("PurchaseSheet/Sheet/Title"), "500 coins")
        << "the open purchase stays";
    EXPECT_TRUE(h.LogContains("reason: ExistingPurchasePending"));
    PressSheet("Buy");
    EXPECT_EQ(gc->Coins(), before + 500);
    EXPECT_EQ(Ledger().size(), 1u);
}

TEST_F(PurchasesTest, WithPurchasesOffEveryButtonIsDeadAndListensToNothing) {
    // The IAP controller is started all the same, so the dead buttons follow from enableIAP alone
    // and not from an absent store.
    OpenShop(false);
    Shopping* shop = Shopping::Instance();
    ASSERT_NE(shop, nullptr);
    for (const char* pack : {"Pack1", "Pack2", "Pack3", "RemoveAds"}) {
        SCOPED_TRACE(pack);
        EXPECT_FALSE(Pack(pack)->GetComponent<engine::Button>()->interactable());
        EXPECT_EQ(h.Text(Pack(pack)->Find("Price")), "Store unavailable");
    }
    // Zero listeners means that a later store event cannot bring a button back to life.
    EXPECT_EQ(shop->OnInitializedSuccessfully.Count(), 0u);
    EXPECT_EQ(shop->OnProductPurchased.Count(), 0u);
    Press("Pack1");
    EXPECT_EQ(Sheets(), 0);
}

TEST_F(PurchasesTest, PricesAndTitlesFollowTheLanguage) {
    struct Case {
        const char* language;
        const char* small;
        const char* removeAds;
        const char* title;
    };
    const Case cases[] = {
        {"English", "$0.99", "$1.99", "500 coins"},
        {"Russian", "89 ₽", "169 ₽", "500 монет"},
        {"German", "0,99 €", "1,99 €", "500 Münzen"},
        {"Portuguese", "R$ 4,90", "R$ 9,90", "500 moedas"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The language is set before the shop and the controller are rebuilt, because prices and
        // titles are taken up when these start. In the first round both pointers are still empty
        // and nothing is destroyed.
        engine::Translation::SetLanguage(c.language);
        if (panel) engine::GameObject::Destroy(panel);
        if (iap) engine::GameObject::Destroy(iap.get());
        h.StepFrames(1);
        OpenShop();
        EXPECT_EQ(h.Text(Pack("Pack1")->Find("Price")), c.small);
        EXPECT_EQ(h.Text(Pack("RemoveAds")->Find("Price")), c.removeAds);
        EXPECT_EQ(h.Text(Pack("Pack1")->Find("Label")), c.title);
        // The first product is the small pack, by the order of the list in SetUp, so its stored
        // price must match the one on Pack1.
        EXPECT_EQ(gc->InAppProducts().front().localPrice, c.small) << "SetupLocalPrices";
    }
}

// A bracketed part is cut out and the ends are trimmed, but spaces inside stay: "Coins (big) pack"
// keeps both of its spaces. A title that is only a bracket is shown whole, and brackets in the
// wrong order do not count as a pair.
TEST(ProductTitle, TheBracketedAppNameGoes) {
    const std::pair<const char*, const char*> cases[] = {
        {"Remove Ads (Quiz)", "Remove Ads"},
        {"(x)", "(x)"},
        {"Coins (big) pack", "Coins  pack"},
        {"  Coins (GeoQuiz)  ", "Coins"},
        {"Coins )(", "Coins )("},
        {"Coins", "Coins"},
    };
    for (auto [title, shown] : cases)
        EXPECT_EQ(IAPProductButton::ShownTitle(title), shown) << title;
}

// The shop panel's component comes first and keeps the instance; a later one is logged and does
// not replace it, so code that goes through Instance() still reaches the open shop.
TEST_F(PurchasesTest, ASecondShoppingIsNotTheInstance) {
    OpenShop();
    Shopping* first = Shopping::Instance();
    auto* other = engine::GameObject::Create("OtherShop");
    auto* second = other->AddComponent<Shopping>();
    h.StepFrames(1);
    EXPECT_TRUE(h.LogContains("[SingletonComponent] Instance already set for type Shopping"));
    EXPECT_EQ(Shopping::Instance(), first);
    EXPECT_NE(Shopping::Instance(), second);
}

}  // namespace
}  // namespace quiz::testing
