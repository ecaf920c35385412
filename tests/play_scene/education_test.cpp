// Tutorial prompts on the real game scene: when they show, once per device, the
// cool-down, and where the bet and second-chance bubbles go.
#include <cmath>
#include <string>

#include "content/level_data.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "play/education.h"
#include "play/level_frontend_controller.h"
#include "play/level_state_controller.h"
#include "play/letter.h"
#include "play/letter_field.h"
#include "scene_fixture.h"
#include "support/shown_session.h"

namespace quiz::testing {
namespace {

using engine::PlayerPrefs;
using L = LocalizationItemType;

class EducationTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        settings->enableEducation = true;
    }

    // A Letters question whose answer is "chad".
    void OpenChad() {
        SetCategory("africa_Letters", 3);
        LevelDataListWrapper q;
        for (const char* a : {"chad", "peru", "fiji"}) q.Levels.push_back(LevelData{a, {}, a});
        QuestionQueueStore::Save(category, q);
        OpenGame(3.f);
        screen = quiz::testing::ShownPart(&quiz::ScreenParts::frontend).get();
        ASSERT_NE(screen, nullptr);
    }
    void TapLetter(char letter) {
        for (auto& t : screen->letterList)
            if (t && t->Value() == std::string(1, letter) && t->button() && t->button()->interactable()) {
                Tap(t->gameObject());
                h.StepFrames(1);
                return;
            }
        ADD_FAILURE() << "no tile " << letter;
    }
    // Fills the row with the right letters in the wrong order, then empties it.
    void EnterWrongWord() {
        for (char c : std::string("DAHC")) TapLetter(c);
        Tap(h.Find("GameCanvas/Level/Letters/Input/Clear"));
        h.StepFrames(1);
    }

    Education* Prompts() const { return dynamic_cast<Education*>(quiz::testing::ShownPart(&quiz::ScreenParts::educ).get()); }
    engine::GameObject* Arrow() const { return Prompts() ? Prompts()->shownArrow() : nullptr; }
    engine::GameObject* Bubble() const { return Prompts() ? Prompts()->shownBubble() : nullptr; }
    engine::GameObject* HintsButton() const { return h.Find("GameCanvas/TopBar/Hints"); }
    static bool Seen(L type) { return PlayerPrefs::GetInt(ToString(type)) != 0; }
    // Prompts point at the middle of a control's rectangle, wherever its pivot sits.
    static float MiddleY(const engine::GameObject* o) {
        const engine::Rect r = o->rectTransform()->WorldRect();
        return r.y + r.height * 0.5f;
    }
    // A key press after the prompt's first second takes it away.
    void Dismiss() {
        h.Step(1.05f);
        ASSERT_TRUE(h.Key("space").ok());
        h.StepFrames(1);
    }

    LevelFrontendController* screen = nullptr;
};

TEST_F(EducationTest, FirstWrongWordShowsTheHintsPromptTwoSecondsLaterAndOnlyOnce) {
    PlayerPrefs::SetInt("education_clear", 1);  // placing letters asks for that one first
    OpenChad();
    EnterWrongWord();
    h.Step(1.9f);
    EXPECT_EQ(Arrow(), nullptr) << "shown before its delay";
    EXPECT_FALSE(Seen(L::education_hints));
    h.Step(0.2f);
    ASSERT_NE(Arrow(), nullptr);
    ASSERT_NE(Bubble(), nullptr);
    // The arrow sits under the hints button, pointing up.
    EXPECT_NEAR(Arrow()->transform().position().y, MiddleY(HintsButton()) - 0.7f, 1e-3f);
    EXPECT_NEAR(Arrow()->transform().localRotation(), 0.f, 1e-3f);
    EXPECT_TRUE(Seen(L::education_hints));
    // It stays with its control when the control moves.
    auto* rect = HintsButton()->rectTransform();
    rect->SetAnchoredPosition(rect->anchoredPosition() + engine::Vec2{0, -96});
    h.StepFrames(2);
    EXPECT_NEAR(Arrow()->transform().position().y, MiddleY(HintsButton()) - 0.7f, 1e-3f);

    Dismiss();
    EXPECT_FALSE(Arrow()) << "a key after the first second dismisses the prompt";
    EXPECT_FALSE(Bubble());
    h.Step(1.5f);
    EnterWrongWord();
    h.Step(3.f);
    EXPECT_EQ(Arrow(), nullptr) << "a prompt shows once per device";
}

// A prompt asked for while another waits, shows or cools down is dropped and
// stays unseen, so a later request still shows it.
TEST_F(EducationTest, RequestsWhileBusyStayUnseenForALaterRequest) {
    OpenChad();
    auto* fields = h.Find("GameCanvas/Level/Letters/Fields");
    quiz::Education::TryToEducate(L::education_hints, HintsButton());
    quiz::Education::TryToEducate(L::education_clear, fields);  // while the first waits
    h.Step(2.1f);
    ASSERT_NE(Arrow(), nullptr);
    quiz::Education::TryToEducate(L::education_clear, fields);  // while it shows
    h.Step(0.5f);
    Dismiss();
    ASSERT_EQ(Arrow(), nullptr);
    h.Step(0.5f);
    quiz::Education::TryToEducate(L::education_clear, fields);  // during the cool-down
    h.Step(1.5f);
    EXPECT_EQ(Arrow(), nullptr);
    EXPECT_FALSE(Seen(L::education_clear));

    quiz::Education::TryToEducate(L::education_clear, fields);
    h.Step(1.1f);
    ASSERT_NE(Arrow(), nullptr) << "the dropped prompt shows on a later request";
    // Above the fields, pointing down.
    EXPECT_NEAR(Arrow()->transform().position().y, MiddleY(fields) + 0.7f, 1e-3f);
    EXPECT_NEAR(std::fabs(Arrow()->transform().localRotation()), 180.f, 1e-3f);
    EXPECT_TRUE(Seen(L::education_clear));
}

TEST_F(EducationTest, PromptWaitsOutOfSightWhileAWindowCoversItsControl) {
    OpenChad();
    quiz::Education::TryToEducate(L::education_hints, HintsButton());
    h.Step(2.1f);
    ASSERT_NE(Arrow(), nullptr);
    EXPECT_TRUE(Arrow()->activeSelf());
    auto* menu = h.Find("GameCanvas/Popups/MenuPopup");
    menu->SetActive(true);
    h.StepFrames(2);
    EXPECT_FALSE(Arrow()->activeSelf());
    EXPECT_FALSE(Bubble()->activeSelf());
    menu->SetActive(false);
    h.StepFrames(2);
    EXPECT_TRUE(Arrow()->activeSelf());
    EXPECT_TRUE(Bubble()->activeSelf());
}

TEST_F(EducationTest, PromptsOffShowNothingAndWriteNothing) {
    settings->enableEducation = false;
    OpenChad();
    EXPECT_EQ(Prompts(), nullptr);
    EnterWrongWord();
    quiz::Education::TryToEducate(L::education_hints, HintsButton());
    h.Step(3.f);
    EXPECT_EQ(h.Find("GameCanvas/Level/EducationArrow"), nullptr);
    EXPECT_FALSE(PlayerPrefs::HasKey("education_hints"));
    EXPECT_FALSE(PlayerPrefs::HasKey("education_clear"));
}

TEST_F(EducationTest, UnknownPromptIsLoggedAndShowsNothing) {
    OpenChad();
    quiz::Education::TryToEducate(L::play_button, HintsButton());
    EXPECT_TRUE(h.LogContains("No tutorial prompt for play_button"));
    h.Step(2.5f);
    EXPECT_EQ(Arrow(), nullptr);
    EXPECT_FALSE(PlayerPrefs::HasKey("play_button"));
    quiz::Education::TryToEducate(L::education_hints, HintsButton());
    h.Step(2.1f);
    EXPECT_NE(Arrow(), nullptr) << "the bad request must not block later prompts";
}

// Leaving the screen while a prompt waits or shows never blocks the prompts of
// the next screen; a prompt that never reached the screen stays unseen.
TEST_F(EducationTest, LeavingMidPromptStillLetsTheNextScreenShowPrompts) {
    struct Case {
        const char* name;
        float wait;  // after the request, before leaving
        bool seen;
    };
    for (const Case& c : {Case{"waiting", 1.f, false}, Case{"shown", 2.5f, true}}) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteKey("education_hints");
        PlayerPrefs::SetInt("education_clear", 1);
        OpenChad();
        quiz::Education::TryToEducate(L::education_hints, HintsButton());
        h.Step(c.wait);
        auto* education = dynamic_cast<Education*>(quiz::testing::ShownPart(&quiz::ScreenParts::educ).get());
        ASSERT_TRUE(education && education->showing);
        OpenChad();
        EXPECT_EQ(Seen(L::education_hints), c.seen);
        PlayerPrefs::DeleteKey("education_clear");
        auto* fields = h.Find("GameCanvas/Level/Letters/Fields");
        quiz::Education::TryToEducate(L::education_clear, fields);
        h.Step(1.1f);
        EXPECT_NE(Arrow(), nullptr) << "no prompt after coming back";
    }
}

// The bet bubble grows 150 units away from its arrow (up), the second-chance
// bubble 150 down and both of its parts draw in front at order 10.
TEST_F(EducationTest, BetAndSecondChanceBubblesGrowAwayFromTheirArrows) {
    settings->useBets = true;
    struct Case {
        L type;
        float shift;
        float towards;    // +1: the bubble sits above the target, -1 below
        int sortOrder;    // 0: drawn at the templates' own order
    };
    const float unitsPerWorld = engine::Canvas::UnitsPerWorldUnit();
    for (const Case& c : {Case{L::education_bet, 0.6f, +1, 0}, Case{L::education_chance_to_mistake, 0.6f, -1, 10}}) {
        SCOPED_TRACE(ToString(c.type));
        SetCategory("europe_Flag", 5);
        SetCoins(500);
        const bool bet = c.type == L::education_bet;
        if (!bet) {
            PlayerPrefs::SetInt("education_bet", 1);
            PlayerPrefs::SetInt("education_hints", 1);
        }
        OpenGame();
        auto* confirm = h.Find("GameCanvas/BetBox/Confirm");
        ASSERT_TRUE(confirm->activeInHierarchy());
        // The bet box asks on its own; with a bet placed, the hints window asks
        // with its second-chance button.
        engine::GameObject* target = confirm;
        if (!bet) {
            Tap(h.Find("GameCanvas/BetBox/Bet0"));
            Tap(confirm);
            h.Step(1.5f);
            Tap(HintsButton());
            target = h.Find("GameCanvas/Popups/HintsPopup/Panel/Buttons/Hint3");
            ASSERT_NE(target, nullptr);
        }
        h.Step(1.2f);
        ASSERT_NE(Bubble(), nullptr);
        const float dy = (Bubble()->transform().position().y - MiddleY(target)) * unitsPerWorld;
        EXPECT_NEAR(dy, c.towards * ((0.9f + c.shift) * unitsPerWorld + 75.f), 0.5f);

        // The same bubble without the extra height, for comparison.
        auto* plain = engine::Prefab::Load("templates/EducationTextField")->Instantiate(Bubble()->parent());
        plain->GetComponentInChildren<engine::Text>(true)->SetText(
            Bubble()->GetComponentInChildren<engine::Text>(true)->text());
        h.StepFrames(2);
        EXPECT_NEAR(Bubble()->rectTransform()->rect().height - plain->rectTransform()->rect().height, 150.f, 0.5f);

        for (auto* part : {Arrow(), Bubble()}) {
            auto* canvas = part->GetComponent<engine::Canvas>();
            ASSERT_NE(canvas, nullptr);
            if (c.sortOrder != 0) {
                EXPECT_TRUE(canvas->overrideSorting());
                EXPECT_EQ(canvas->sortingOrder(), c.sortOrder);
            } else {
                EXPECT_LT(canvas->sortingOrder(), 7) << "only prompts over popups draw in front of them";
            }
        }
    }
}

}  // namespace
}  // namespace quiz::testing
