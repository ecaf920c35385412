// Ads bought off through the store: from the delivery on, no banner and no
// interstitial is loaded or shown, in this run and the next; videos stay.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/ads_fixture.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/services/ad_overlay.h"
#include "engine/services/store.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/canvas.h"
#include "monetization/iap_controller.h"
#include "monetization/shopping.h"
#include "support/temp_dir.h"

namespace quiz::testing {
namespace {

using engine::AdOverlay;
using engine::AdOverlayKind;

// Counts since the last reset of the simulation, so a figure taken before StopAds cannot be
// compared with one taken after it.
size_t Loads(const std::string& kind) {
    const auto& all = engine::AdSimulation::Requests();
    return static_cast<size_t>(
        std::count_if(all.begin(), all.end(), [&](const auto& r) { return r.kind == kind; }));
}

class RemoveAdsPurchase : public AdsFixture {
  protected:
    // The store keeps its purchases in a ledger file. Each test gets its own, so that a removal
    // bought in one test is not already owned in another.
    void SetUp() override {
        AdsFixture::SetUp();
        engine::Store::Reset();
        engine::Store::SetLedgerPath(ledger / "store_ledger.json");
    }
    void TearDown() override {
        // The base goes first: it destroys the controller object, and with it the IAPController a
        // test added, before the store is reset.
        AdsFixture::TearDown();
        engine::Store::Reset();
    }
    TempDir ledger{"geoquiz_ads_ledger"};
};

TEST_F(RemoveAdsPurchase, NoBannerOrInterstitialLoadsOnceItIsBought) {
    AdsMister* ads = StartAds();
    EnterScene("_GameScene");
    ASSERT_TRUE(AdOverlay::BannerShown());
    gc->gameObject()->AddComponent<IAPController>();
    h.StepFrames(1);
    ASSERT_NE(IAPController::m_StoreController, nullptr);

    // The purchase stays open until AnswerBuy, which leaves time to look at the sheet on screen.
    IAPController::m_StoreController->InitiatePurchase(kRemoveAdsProductId);
    // The sheet is drawn over every other canvas, the banner's included.
    int sheetOrder = 0, highestOther = 0;
    // Canvases can sit under the roots of the scene or under the kept ones, so both lists are
    // searched.
    std::vector<engine::GameObject*> roots = engine::SceneManager::Roots();
    for (auto* kept : engine::SceneManager::KeptRoots()) roots.push_back(kept);
    for (auto* root : roots) {
        int& order = root->name() == "PurchaseSheet" ? sheetOrder : highestOther;
        for (auto* canvas : root->GetComponentsInChildren<engine::Canvas>(true))
            order = std::max(order, canvas->effectiveSortingOrder());
    }
    // Both values start at 0 and can only rise, so a missing sheet leaves sheetOrder at 0 and
    // fails the strict comparison.
    EXPECT_GT(sheetOrder, highestOther);
    engine::Store::AnswerBuy();
    h.StepFrames(2);
    ASSERT_EQ(engine::PlayerPrefs::GetInt("removeAds", 0), 1);
    EXPECT_FALSE(AdOverlay::BannerShown()) << "the banner leaves at once";

    // The banner and the interstitial loaded before the purchase are part of these counts, so the
    // later check is for no change and not for zero.
    const size_t banners = Loads("banner");
    const size_t interstitials = Loads("interstitial");
    EnterScene("_MenuScene");
    EnterScene("_GameScene");
    for (int i = 0; i < AdsMister::kInterstitialEvery; ++i) ads->Ads_Check();
    h.Step(0.5f);
    EXPECT_FALSE(AdOverlay::BannerShown());
    EXPECT_EQ(AdOverlay::Showing(), AdOverlayKind::None);
    EXPECT_EQ(Loads("banner"), banners);
    EXPECT_EQ(Loads("interstitial"), interstitials);

    // The next start of the ads layer loads neither; a video is still offered.
    StopAds();
    // StopAds emptied the request log but not the preferences, which makes this start look like
    // the next run: the counts now have to be exactly zero.
    ads = StartAds();
    EnterScene("_GameScene");
    for (int i = 0; i < AdsMister::kInterstitialEvery; ++i) ads->Ads_Check();
    h.Step(0.5f);
    EXPECT_EQ(Loads("banner"), 0u);
    EXPECT_EQ(Loads("interstitial"), 0u);
    EXPECT_FALSE(AdOverlay::BannerShown());
    EXPECT_EQ(AdOverlay::Showing(), AdOverlayKind::None);
    EXPECT_TRUE(AdsMister::RewardedReady());
}

}  // namespace
}  // namespace quiz::testing
