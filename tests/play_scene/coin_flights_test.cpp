// Coins the player wins fly to the counter, which counts them in as they land
// while the balance itself changes at once.
#include <functional>
#include <string>

#include "content/level_data.h"
#include "engine/core/game_object.h"
#include "play/level_frontend_controller.h"
#include "play/letter.h"
#include "play/my_contr.h"
#include "presentation/coin_flights.h"
#include "scene_fixture.h"
#include "support/shown_session.h"

namespace quiz::testing {
namespace {

// Wins coins in the real game scene and compares three things as time is stepped: the balance, the
// counter's text and the coin icons in flight. The helpers open a question with a known answer or
// spell a word on the tiles. The counter lags behind the balance by the coins still flying, so the
// tests depend on how much time passes between a win and each check.
class CoinFlightsTest : public SceneFixture {
  protected:
    std::string Counter() const { return h.Text("#coinText"); }
    // Only live, active children count as flying; without a flight layer the result is 0.
    int Icons() const {
        int n = 0;
        if (auto* layer = h.Find("GameCanvas/CoinFlights"))
            for (auto* c : layer->children()) n += c->IsAlive() && c->activeSelf();
        return n;
    }
    void OpenFlag() {
        SetCategory("europe_Flag", 5);
        OpenGame();
    }
    void OpenChad() {
        SetCategory("africa_Letters", 3);
        LevelDataListWrapper q;
        for (const char* a : {"chad", "peru", "fiji"}) q.Levels.push_back(LevelData{a, {}, a});
        // The queue is stored under the category set above and before the scene opens, so "chad"
        // is the first question.
        QuestionQueueStore::Save(category, q);
        OpenGame(3.f);
    }
    void Spell(const std::string& word) {
        auto* screen = quiz::testing::ShownPart(&quiz::ScreenParts::frontend).get();
        ASSERT_NE(screen, nullptr);
        // Each character taps the first matching tile that is still interactable, then the break
        // stops it from tapping a second one.
        for (char c : word)
            for (auto& t : screen->letterList)
                if (t && t->Value() == std::string(1, c) && t->button()->interactable()) {
                    Tap(t->gameObject());
                    h.StepFrames(1);
                    break;
                }
    }
};

TEST_F(CoinFlightsTest, CounterCountsTheCoinsInAsTheyLand) {
    struct Case {
        const char* name;
        std::function<void()> open;
        std::function<void()> win;
        int coins;
    };
    const Case cases[] = {
        {"right pick", [this] { OpenFlag(); }, [this] { Tap(RightAnswer()); }, 10},
        {"right word", [this] { OpenChad(); }, [this] { Spell("CHAD"); }, 10},
        {"coin pack", [this] { OpenFlag(); },
         [this] { h.Find("GameCanvas/Popups/ShopPanel")->GetComponent<MyContr>()->BuyC(100); }, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts again from 200, as the round before left its winnings in the balance.
        SetCoins(200);
        c.open();
        ASSERT_EQ(Counter(), "200");
        c.win();
        EXPECT_EQ(gc->Coins(), 200 + c.coins) << "the balance changes at once";
        h.StepFrames(1);
        EXPECT_EQ(Counter(), "200") << "the counter waits for the coins";
        EXPECT_EQ(Icons(), 1) << "the first of three coins is on its way";
        h.Step(0.85f);
        // Integer division gives the first coin's share: 10 / 3 adds 3 for 203, and 100 / 3 adds
        // 33 for 233.
        EXPECT_EQ(Counter(), std::to_string(200 + c.coins / 3)) << "one coin has landed";
        h.Step(0.4f);
        // The full win is in, including the remainder that division by three drops.
        EXPECT_EQ(Counter(), std::to_string(200 + c.coins));
        EXPECT_EQ(Icons(), 0);
    }
}

// Coins whose collector stops flying them (the scene left, the top bar hidden)
// no longer hold the counter back.
TEST_F(CoinFlightsTest, CoinsThatCanNoLongerLandDoNotHoldTheCounterBack) {
    struct Case {
        const char* name;
        std::function<void()> interrupt;
    };
    const Case cases[] = {
        {"scene left", [this] { OpenFlag(); }},
        {"top bar hidden", [this] { h.Find("GameCanvas/TopBar")->SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetCoins(200);
        OpenFlag();
        Tap(RightAnswer());
        // Short enough that no coin has landed, so all 10 are still in flight.
        h.Step(0.3f);
        EXPECT_EQ(CoinFlights::InFlight(), 10);
        EXPECT_EQ(Counter(), "200");
        c.interrupt();
        // Hiding the top bar has to release the coins at once, as no frame is stepped in between.
        EXPECT_EQ(CoinFlights::InFlight(), 0);
        EXPECT_EQ(CoinFlights::Shown(gc->Coins()), 210);
    }
}

}  // namespace
}  // namespace quiz::testing
