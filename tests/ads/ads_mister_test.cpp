// AdsMister on the simulated networks: the region lookup over a loopback HTTP
// server, the interstitial count, ad removal, rewarded payments, the banner by
// scene and the consent answer.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <thread>

#include "ads/ads_fixture.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/services/ad_overlay.h"
#include "engine/services/placement_ads.h"
#include "engine/services/unit_ads.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/input.h"
#include "support/loopback_port.h"

namespace quiz::testing {
namespace {

using engine::AdOverlay;
using engine::AdOverlayKind;
using engine::AdSimulation;

// The region lookup endpoint, answering each path with a fixed body.
class RegionServer {
public:
    // The replies are registered before the server starts to listen, and the constructor returns
    // once it is running, so a test can send a request straight away.
    RegionServer() {
        Reply("/region_ads.php", 200, "Russian Federation");
        Reply("/ukraine", 200, "Ukraine");
        Reply("/lower", 200, "russia");
        Reply("/germany", 200, "Germany");
        Reply("/empty", 200, "");
        Reply("/error", 500, "<html><body>Internal Server Error: Rus</body></html>");
        Reply("/missing", 404, "<html><body>Not Found</body></html>");
        server_.set_keep_alive_max_count(1);  // one request a connection: stopping waits for none
        // Binding here, before the thread starts, makes the port known by the time Url() builds an
        // address from it. The system picks a free port, so parallel runs do not collide.
        port_ = server_.bind_to_any_port("127.0.0.1");
        // Listening blocks until stop() is called, so it needs a thread of its own.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~RegionServer() {
        // Stopping comes first because it ends the listening loop; a join before it would wait
        // forever.
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    // The consent header of every request received so far ("" when it had none).
    std::vector<std::string> ConsentHeaders() const {
        // Handlers append on the server's threads while a test reads, so the list is copied under
        // the lock and the caller gets a snapshot.
        std::lock_guard<std::mutex> lock(mutex_);
        return consent_;
    }

private:
    void Reply(const std::string& path, int status, std::string body) {
        // The status and body are captured by value because the handler runs long after Reply()
        // has returned.
        server_.Get(path, [this, status, body](const httplib::Request& req, httplib::Response& res) {
            {
                // The header is recorded before the reply is filled in, so a client that has its
                // answer finds its request already in the list. The lock is held for the append
                // alone.
                std::lock_guard<std::mutex> lock(mutex_);
                consent_.push_back(req.get_header_value(AdsMister::kConsentHeader));
            }
            res.status = status;
            res.set_content(body, "text/plain");
        });
    }
    httplib::Server server_;
    mutable std::mutex mutex_;
    std::vector<std::string> consent_;
    int port_ = 0;
    std::thread thread_;
};


// Searches the whole log history for a part of an entry. Tests that run several passes clear the
// history first, or an entry from an earlier pass would satisfy the check.
bool Logged(const std::string& text) {
    for (const auto& entry : engine::Log::History())
        if (entry.text.find(text) != std::string::npos) return true;
    return false;
}

// Counts the simulated networks' recorded requests of one kind, such as "banner" or "rewarded".
// The tests expect fresh counts after StopAds(), so a pass starts again from zero.
size_t Requests(const std::string& kind) {
    const auto& all = AdSimulation::Requests();
    return static_cast<size_t>(std::count_if(all.begin(), all.end(), [&](const auto& r) { return r.kind == kind; }));
}

// Adds one region server, shared by the whole suite, to the ad fixture. Its list of consent
// headers therefore grows from test to test, and a test that counts them has to compare with the
// size it found at its start.
class AdsMisterTest : public AdsFixture {
protected:
    static void SetUpTestSuite() { server = new RegionServer(); }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    // The lookup address that picks each network.
    static std::string UrlFor(const std::string& network) { return network == "ru" ? server->Url("/region_ads.php") : ""; }
    // Set before the first test of the suite and null again after the last; UrlFor() needs it for
    // "ru", while "en" is reached with an empty address and no request.
    static RegionServer* server;
};
RegionServer* AdsMisterTest::server = nullptr;

// Runs one start per reply and checks that exactly one of the two networks is initialised:
// PlacementAds for "ru", UnitAds for "en". The match is exact about case, and a reply that is
// empty or unknown falls to "en".
TEST_F(AdsMisterTest, RegionReplyChoosesOneNetwork) {
    struct Case {
        const char* name;
        std::string path;  // empty: no lookup address at all
        const char* coun;
        const char* countryName;
    };
    const Case cases[] = {
        {"names Russia", "/region_ads.php", "ru", "Russian Federation"},
        {"names Ukraine", "/ukraine", "ru", "Ukraine"},
        {"lower case is another name", "/lower", "en", "russia"},
        {"another country", "/germany", "en", "Germany"},
        {"empty reply", "/empty", "en", ""},
        // An error page is a reply like any other, whatever it says.
        {"error page", "/missing", "en", "<html><body>Not Found</body></html>"},
        {"no address: no request", "", "en", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Log::ClearHistory();
        // The name is static and outlives the AdsMister, so a leftover from the pass before would
        // break the rows that expect an empty one.
        AdsMister::CountryName.clear();
        AdsMister* ads = StartAds(c.path.empty() ? "" : server->Url(c.path));
        ASSERT_NE(ads, nullptr);
        EXPECT_EQ(ads->coun, c.coun);
        EXPECT_EQ(AdsMister::CountryName, c.countryName);
        const bool second = std::string(c.coun) == "ru";
        EXPECT_EQ(engine::PlacementAds::IsInitialized(), second);
        EXPECT_EQ(engine::UnitAds::IsInitialized(), !second);
        EXPECT_TRUE(Logged(std::string("coun is = ") + c.coun));
        // An empty reply still logs "Received: " with nothing after it, while the row without an
        // address must not log it at all. That tells the two apart although both end with an empty
        // name.
        EXPECT_EQ(Logged("Received: " + std::string(c.countryName)), !c.path.empty());
        StopAds();
    }
}

// A lookup that gets no connection differs from one that gets an error page: the page counts as a
// reply and picks "en", but here no network is chosen and the country code stays empty.
TEST_F(AdsMisterTest, UnreachableLookupInitialisesNothing) {
    engine::Log::ClearHistory();
    // No network is ever chosen here, so the start runs for its full limit; three seconds keeps
    // that wait short.
    AdsMister* ads = StartAds("http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/region_ads.php", 3.f);
    EXPECT_TRUE(Logged("Error While Sending: "));
    EXPECT_TRUE(ads->coun.empty());
    EXPECT_FALSE(engine::UnitAds::IsInitialized());
    EXPECT_FALSE(engine::PlacementAds::IsInitialized());
    EXPECT_TRUE(AdSimulation::Requests().empty());
    // Without a network nothing shows and no video is offered as ready.
    for (int i = 0; i < AdsMister::kInterstitialEvery; ++i) ads->Ads_Check();
    h.StepFrames(3);
    EXPECT_EQ(AdOverlay::Showing(), AdOverlayKind::None);
    EXPECT_FALSE(AdsMister::RewardedReady());
}

// Follows the question count through a full round on both networks: 14 checks leave the counter at
// 14, the 15th sets it back to 0 and makes an interstitial due. Showing it is a separate step,
// which is refused until the scene has changed.
TEST_F(AdsMisterTest, EveryFifteenthQuestionShowsAnInterstitial) {
    for (const char* network : {"en", "ru"}) {
        SCOPED_TRACE(network);
        // The counter is static, so questions counted by an earlier test or pass would make the ad
        // due too soon.
        AdsMister::counter = 0;
        AdsMister* ads = StartAds(UrlFor(network));
        ASSERT_EQ(ads->coun, network);
        // The first interstitial is already requested during the start, so the later check
        // compares with this number instead of a fixed one.
        const size_t loads = Requests("interstitial");
        for (int i = 1; i < AdsMister::kInterstitialEvery; ++i) ads->Ads_Check();
        h.StepFrames(2);
        EXPECT_EQ(AdsMister::counter, 14);
        EXPECT_EQ(AdOverlay::Showing(), AdOverlayKind::None) << "the 14th shows nothing";
        ads->Ads_Check();
        h.StepFrames(2);
        EXPECT_EQ(AdsMister::counter, 0);
        // Due, but not over the question that made it due (its win popup comes next).
        EXPECT_FALSE(ads->ShowDueInterstitial());
        EXPECT_EQ(AdOverlay::Showing(), AdOverlayKind::None);
        EnterScene("_GameScene");
        // The same call that was refused a moment ago now succeeds, since the new scene has
        // replaced the question that made the ad due.
        EXPECT_TRUE(ads->ShowDueInterstitial());
        h.StepFrames(2);
        EXPECT_EQ(AdOverlay::Showing(), AdOverlayKind::Interstitial);
        EXPECT_FALSE(ads->ShowDueInterstitial()) << "one ad per count";
        // The close button comes after the countdown.
        EXPECT_FALSE(AdOverlay::Close());
        // Steps just past the countdown; the extra 0.1 seconds keeps rounding in the frame times
        // from leaving it unfinished.
        h.Step(static_cast<float>(AdSimulation::Settings().closeDelay) + 0.1f);
        EXPECT_TRUE(AdOverlay::Close());
        h.Step(0.3f);
        EXPECT_EQ(AdOverlay::Showing(), AdOverlayKind::None);
        EXPECT_EQ(Requests("interstitial"), loads + 1) << "a closed interstitial is followed by a new load";
        // The count runs on: the next interstitial is 15 questions away.
        for (int i = 1; i < AdsMister::kInterstitialEvery; ++i) ads->Ads_Check();
        h.StepFrames(2);
        EXPECT_EQ(AdOverlay::Showing(), AdOverlayKind::None);
        StopAds();
    }
}

// While a full-screen ad is up, the back key must reach the ad and nothing under it, both when the
// ad ignores the press and when it closes on it.
TEST_F(AdsMisterTest, BackKeyBelongsToTheFullScreenAd) {
    AdsMister* ads = StartAds();
    for (int i = 0; i < AdsMister::kInterstitialEvery; ++i) ads->Ads_Check();
    EnterScene("_GameScene");
    ads->ShowDueInterstitial();
    h.StepFrames(2);
    ASSERT_EQ(AdOverlay::Showing(), AdOverlayKind::Interstitial);
    ASSERT_TRUE(h.Key("escape").ok());
    h.StepFrames(2);
    EXPECT_EQ(AdOverlay::Showing(), AdOverlayKind::Interstitial) << "no way out before the countdown ends";
    // The ad has used up the press even though it did not close, so a screen below that asks for
    // an unused back key does not react.
    EXPECT_FALSE(engine::Input::KeyDownUnused("escape"));
    h.Step(static_cast<float>(AdSimulation::Settings().closeDelay) + 0.1f);
    ASSERT_TRUE(h.Key("escape").ok());
    h.StepFrames(2);
    EXPECT_EQ(AdOverlay::Showing(), AdOverlayKind::None) << "after it, back closes the ad";

    // On a video, back is the skip button: no reward.
    const std::int32_t before = gc->Coins();
    ads->ShowRewardVideo();
    h.StepFrames(2);
    ASSERT_EQ(AdOverlay::Showing(), AdOverlayKind::Rewarded);
    ASSERT_TRUE(h.Key("escape").ok());
    h.StepFrames(2);
    EXPECT_EQ(AdOverlay::Showing(), AdOverlayKind::None);
    EXPECT_EQ(gc->Coins(), before);
}

// With ads removed, neither a banner nor an interstitial is even requested, while the single
// rewarded request still goes out and the video still pays.
TEST_F(AdsMisterTest, RemovedAdsLoadNoBannerOrInterstitialButVideosStillPay) {
    engine::PlayerPrefs::SetInt("removeAds", 1);
    for (const char* network : {"en", "ru"}) {
        SCOPED_TRACE(network);
        engine::Log::ClearHistory();
        AdsMister::counter = 0;
        AdsMister* ads = StartAds(UrlFor(network));
        EnterScene("_GameScene");
        EXPECT_EQ(Requests("banner"), 0u);
        EXPECT_EQ(Requests("interstitial"), 0u);
        EXPECT_EQ(Requests("rewarded"), 1u);
        EXPECT_FALSE(AdOverlay::BannerShown());
        for (int i = 0; i < AdsMister::kInterstitialEvery; ++i) ads->Ads_Check();
        h.StepFrames(2);
        // Proves that the count did reach the point of an interstitial and was turned down there;
        // an empty screen alone would not show that.
        EXPECT_TRUE(Logged("no show because remove ads"));
        EXPECT_EQ(AdOverlay::Showing(), AdOverlayKind::None);

        ASSERT_TRUE(AdsMister::RewardedReady());
        const std::int32_t before = gc->Coins();
        ads->ShowRewardVideo();
        h.StepFrames(1);
        WatchVideo();
        EXPECT_EQ(gc->Coins(), before + AdsMister::kVideoCoins);
        // Stopping and going back to the menu lets the second network start from the same place as
        // the first.
        StopAds();
        EnterScene("_MenuScene");
    }
}

// Here the ads are removed after the banner is already up, so a running AdsMister has to notice
// the changed preference by itself, without a restart.
TEST_F(AdsMisterTest, AdsBoughtOffDuringTheRunLeaveAtOnce) {
    for (const char* network : {"en", "ru"}) {
        SCOPED_TRACE(network);
        // The first pass leaves the key set to 1; unless it is deleted, the second network would
        // start without a banner and fail the check below.
        engine::PlayerPrefs::DeleteKey("removeAds");
        AdsMister::counter = 0;
        AdsMister* ads = StartAds(UrlFor(network));
        EnterScene("_GameScene");
        ASSERT_TRUE(AdOverlay::BannerShown());
        engine::PlayerPrefs::SetInt("removeAds", 1);  // what the store writes after the purchase
        // Nothing tells AdsMister about the purchase; a couple of frames are enough for it to see
        // the new value and hide the banner.
        h.StepFrames(2);
        EXPECT_FALSE(AdOverlay::BannerShown());
        EnterScene("_MenuScene");
        EnterScene("_GameScene");
        EXPECT_FALSE(AdOverlay::BannerShown()) << "and it does not come back";
        for (int i = 0; i < AdsMister::kInterstitialEvery; ++i) ads->Ads_Check();
        h.StepFrames(2);
        EXPECT_EQ(AdOverlay::Showing(), AdOverlayKind::None);
        EXPECT_TRUE(AdsMister::RewardedReady()) << "videos stay";
        StopAds();
        EnterScene("_MenuScene");
    }
}

// Each row plays one video. Watched to the end it pays 50 coins, skipped it pays 0, and a network
// that reports the reward twice still pays 50 and not 100. The end signal fires once in each row.
TEST_F(AdsMisterTest, AVideoPaysOnceAndOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* network;
        bool watch;
        int reports;  // times the network reports the one video
        std::int32_t paid;
    };
    const Case cases[] = {
        {"en", true, 1, 50}, {"en", false, 1, 0}, {"en", true, 2, 50},
        {"ru", true, 1, 50}, {"ru", false, 1, 0}, {"ru", true, 2, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.network) + (c.watch ? " watched" : " skipped") + " x" + std::to_string(c.reports));
        auto sim = FastSimulation();
        sim.rewardReports = c.reports;
        // The settings are pinned before the start, because the first video is requested while
        // AdsMister starts.
        AdSimulation::Pin(sim);
        AdsMister* ads = StartAds(UrlFor(c.network));
        ASSERT_TRUE(AdsMister::RewardedReady());
        int ends = 0;
        bool watched = false;
        auto connection = AdsMister::OnRewardedVideoEnded.Connect([&](bool w) {
            ++ends;
            watched = w;
        });
        const std::int32_t before = gc->Coins();
        ads->ShowRewardVideo();
        h.StepFrames(1);
        // Checked while the video is still on screen, so a second tap on a video button finds
        // nothing to show.
        EXPECT_FALSE(AdsMister::RewardedReady()) << "the shown video is spent";
        if (c.watch)
            WatchVideo();
        else
            SkipVideo();
        // The amount is compared with the balance taken just before the video, because coins from
        // earlier rows stay in the same game controller.
        EXPECT_EQ(gc->Coins(), before + c.paid);
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(watched, c.watch);
        // With the short latencies this is long enough for the next video to load.
        h.Step(0.3f);
        EXPECT_TRUE(AdsMister::RewardedReady()) << "the next video loads";
        StopAds();
        // Puts the usual settings back, so that a doubled report does not leak into what runs
        // next.
        AdSimulation::Pin(FastSimulation());
    }
}

// Covers three ways a video can fail on both networks: the load breaks, the network has nothing to
// offer, or the loaded video cannot be shown. None may pay, and each must still send the end
// signal with false.
TEST_F(AdsMisterTest, FailedLoadsAndShowsPayNothingAndOfferNoVideo) {
    struct Case {
        const char* name;
        const char* network;
        bool failLoads, failShows;
        double fillRate;
        const char* logged;
    };
    const Case cases[] = {
        {"network error", "en", true, false, 1.0, "Rewarded ad failed to load an ad with error : Network error"},
        {"no fill", "en", false, false, 0.0, "Rewarded ad failed to load an ad with error : No fill"},
        {"show fails", "en", false, true, 1.0, "Rewarded ad failed to open full screen content with error : "},
        {"network error", "ru", true, false, 1.0, "Error loading Ad Unit: Rewarded_Android - INTERNAL_ERROR"},
        {"no fill", "ru", false, false, 0.0, "Error loading Ad Unit: Rewarded_Android - NO_FILL"},
        {"show fails", "ru", false, true, 1.0, "Error showing Ad Unit Rewarded_Android: VIDEO_PLAYER_ERROR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.network) + " " + c.name);
        engine::Log::ClearHistory();
        auto sim = FastSimulation();
        sim.failLoads = c.failLoads;
        sim.failShows = c.failShows;
        sim.fillRate = c.fillRate;
        AdSimulation::Pin(sim);
        AdsMister* ads = StartAds(UrlFor(c.network));
        // Rows with a failed load or a fill rate of 0 have no video. In the "show fails" rows the
        // load itself works, so a video is ready and the failure comes later.
        EXPECT_EQ(AdsMister::RewardedReady(), !c.failLoads && c.fillRate > 0) << "ready exactly when a video loaded";
        int ends = 0;
        auto connection = AdsMister::OnRewardedVideoEnded.Connect([&](bool watched) {
            ++ends;
            EXPECT_FALSE(watched);
        });
        const std::int32_t before = gc->Coins();
        // Called even when no video is ready, as a button press could do; the end signal has to
        // come in that case too.
        ads->ShowRewardVideo();
        h.Step(0.5f);
        EXPECT_EQ(AdOverlay::Showing(), AdOverlayKind::None);
        EXPECT_EQ(ends, 1) << "a video that cannot show still ends, so its button stops loading";
        EXPECT_EQ(gc->Coins(), before);
        EXPECT_TRUE(Logged(c.logged));
        // Only these rows can load again; in the others the next load fails just like the first.
        if (c.failShows) {
            EXPECT_TRUE(AdsMister::RewardedReady()) << "a failed show is followed by a new load";
        }
        // Interstitials fail the same way and show nothing.
        for (int i = 0; i < AdsMister::kInterstitialEvery; ++i) ads->Ads_Check();
        // A new scene is needed first: without it the due interstitial would be refused for that
        // reason, and the check would say nothing about the failure.
        EnterScene("_GameScene");
        ads->ShowDueInterstitial();
        h.StepFrames(3);
        EXPECT_EQ(AdOverlay::Showing(), AdOverlayKind::None);
        StopAds();
        AdSimulation::Pin(FastSimulation());
    }
}

// The banner is requested once at the start and then shown or hidden as scenes change, here into
// the game scene, out of it and in again.
TEST_F(AdsMisterTest, BannerShowsInTheGameSceneOnly) {
    for (const char* network : {"en", "ru"}) {
        SCOPED_TRACE(network);
        StartAds(UrlFor(network));
        EXPECT_EQ(Requests("banner"), 1u);
        EXPECT_FALSE(AdOverlay::BannerShown()) << "loaded in the menu, not shown there";
        // Cleared after the start, so the two entries looked for below must come from entering the
        // game scene.
        engine::Log::ClearHistory();
        EnterScene("_GameScene");
        EXPECT_TRUE(AdOverlay::BannerShown());
        EXPECT_TRUE(Logged("Show banner"));
        EXPECT_TRUE(Logged("checkR"));
        EnterScene("_MenuScene");
        EXPECT_FALSE(AdOverlay::BannerShown());
        EnterScene("_GameScene");
        EXPECT_TRUE(AdOverlay::BannerShown());
        StopAds();
        // The next network has to start in the menu as well, or its check that a loaded banner
        // stays hidden there would fail.
        EnterScene("_MenuScene");
    }
}

// Follows the two video buttons through one cycle: unusable while the first video loads, usable
// once it is there, unusable again after it is watched, and usable when its successor arrives.
TEST_F(AdsMisterTest, VideoButtonsAreUsableExactlyWhileAVideoIsReady) {
    // A slow network, so that the gap between two videos can be seen.
    auto sim = FastSimulation();
    // A load takes one second, so the 1.2-second steps below end after it, while a check made
    // right after the start or the video falls inside the gap.
    sim.loadLatency = 1.0;
    AdSimulation::Pin(sim);
    AdsMister* ads = StartAds();
    EnterScene("_GameScene");
    // Looks the button up again on each call and reads its state at that moment, so the same
    // helper serves before and after a change.
    auto usable = [this](const char* name) {
        auto* b = h.Find(std::string("Canvas/") + name)->GetComponent<engine::Button>();
        return b->interactable();
    };
    EXPECT_FALSE(usable("watch_after_level")) << "no video yet";
    h.Step(1.2f);
    EXPECT_TRUE(usable("watch_after_level"));
    EXPECT_TRUE(usable("item_2_video_store"));
    ads->ShowRewardVideo();
    h.StepFrames(1);
    WatchVideo();
    // The watched video is gone and the next one is still loading.
    EXPECT_FALSE(usable("watch_after_level"));
    EXPECT_FALSE(usable("item_2_video_store"));
    h.Step(1.2f);
    EXPECT_TRUE(usable("watch_after_level"));
}

// Runs each start twice, first with no stored answer and then with one. Before the answer nothing
// may leave the device, neither the region lookup nor an ad request; afterwards the lookup header
// and the ad requests must both carry the choice.
TEST_F(AdsMisterTest, ConsentComesBeforeAnyRequestAndTravelsWithEach) {
    // Makes AdsMister wait for the "gdpr" preference before it does anything.
    settings->GDPRconsent = true;
    struct Case {
        const char* network;
        const char* path;
        int gdpr;  // 1: the player asked for general ads
        const char* header;
    };
    const Case cases[] = {{"en", "/germany", 0, "personalised"},
                          {"en", "/germany", 1, "non-personalised"},
                          {"ru", "/region_ads.php", 0, "personalised"},
                          {"ru", "/region_ads.php", 1, "non-personalised"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.network) + " gdpr " + std::to_string(c.gdpr));
        // A missing key means the player has not answered, which is different from a stored 0, the
        // answer for personalised ads.
        engine::PlayerPrefs::DeleteKey("gdpr");
        // The server keeps the headers of earlier rows and tests, so this row's requests start at
        // this index.
        const size_t before = server->ConsentHeaders().size();
        // The start cannot finish without an answer, so it comes back when its one-second limit
        // has passed, still waiting.
        AdsMister* ads = StartAds(server->Url(c.path), 1.f);
        h.Step(1.f);
        // Real time too, so that a request already sent would have arrived.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(server->ConsentHeaders().size(), before) << "the region lookup went out before the answer";
        EXPECT_TRUE(AdSimulation::Requests().empty()) << "no ad request before the answer";
        EXPECT_FALSE(engine::UnitAds::IsInitialized() || engine::PlacementAds::IsInitialized());
        // Stands for the player's answer; the waiting AdsMister must pick it up and carry on
        // through the lookup to a loaded video.
        engine::PlayerPrefs::SetInt("gdpr", c.gdpr);
        RunUntil([] { return AdsMister::RewardedReady(); });
        EXPECT_EQ(ads->coun, c.network);
        ASSERT_FALSE(AdSimulation::Requests().empty());
        for (const auto& r : AdSimulation::Requests()) EXPECT_EQ(r.nonPersonalized, c.gdpr == 1) << r.kind;
        StopAds();
        // A later start asks at once, and its lookup carries the stored answer as well.
        StartAds(server->Url(c.path), 2.f);
        const auto headers = server->ConsentHeaders();
        // One lookup from the start that had to wait and one from the later start: with 4 headers
        // before this row there must now be 6, and those at index 4 and 5 are compared.
        ASSERT_EQ(headers.size(), before + 2);
        for (size_t i = before; i < headers.size(); ++i) EXPECT_EQ(headers[i], c.header) << "request " << i - before;
        StopAds();
    }
}

}  // namespace
}  // namespace quiz::testing
