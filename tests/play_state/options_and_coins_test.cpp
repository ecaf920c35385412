// Option hints, hint affordability, the coin text and button dimming.
#include <set>

#include "engine/anim/animator.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "play/level_state_controller.h"
#include "play_fixture.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "support/shown_session.h"

namespace quiz::testing {
namespace {

// Sets up five answer buttons on a loaded options question and runs the Utils helpers for option
// hints, coins and dimming on them. Each button has an Animator whose controller declares the two
// flags that the helpers set: WrongHide for a removed option and isLoop for the second chance. A
// removal can take a button off the options list, so the tests judge the outcome by the flags and
// returned labels as well as by the list.
constexpr const char* kOptionController =
    R"({"parameters": [{"name": "WrongHide", "type": "bool"}, {"name": "isLoop", "type": "bool"}],
        "defaultState": "Idle", "states": [{"name": "Idle"}], "transitions": []})";

class OptionsTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        SetCategory("europe_Flag", 5, 5);
        LoadGameScreen();
        auto controller = engine::AnimatorController::FromJson(kOptionController);
        // The controller is dereferenced below, so a parse failure has to stop the setup here.
        ASSERT_TRUE(controller.ok()) << controller.error();
        for (int i = 0; i < 5; ++i) {
            auto* b = engine::GameObject::Create("Answer" + std::to_string(i), Utils::getRootTransform(), true);
            b->AddComponent<engine::Image>();
            auto* button = b->AddComponent<engine::Button>();
            b->AddComponent<engine::Animator>()->controller = *controller;
            // The removal helpers return these labels, "option0" to "option4", and the distinct
            // names let a test notice a repeat.
            engine::GameObject::Create("a_text", b, true)->AddComponent<engine::Text>()->SetText("option" + std::to_string(i));
            options.push_back(button);
        }
        h.StepFrames(1);
    }
    // Counts over all and not options, because a removed button may have left that list. It gives
    // 0 until a test fills all.
    int Hidden() const {
        int n = 0;
        for (auto* b : all)
            if (b->GetComponent<engine::Animator>()->GetBool("WrongHide")) ++n;
        return n;
    }
    std::vector<engine::Ref<engine::Button>> options;
    std::vector<engine::Button*> all;
};

TEST_F(OptionsTest, RemovingOptions) {
    // Copied before the first removal, which drops its button from options.
    for (auto& o : options) all.push_back(o.get());
    const std::string first = Utils::RemoveOneWrongAnswer(options);
    EXPECT_EQ(options.size(), 4u);
    // Searching backwards from position 0 is a test for the prefix.
    EXPECT_EQ(first.rfind("option", 0), 0u);
    EXPECT_EQ(Hidden(), 1);
    const auto two = Utils::RemoveTwoWrongAnswers(options, QuizMode::Flag);
    EXPECT_EQ(two.size(), 2u);
    EXPECT_EQ(options.size(), 4u) << "the list keeps its buttons";
    // One from the first hint plus two from this one, although the list itself still has four
    // entries.
    EXPECT_EQ(Hidden(), 3);
    EXPECT_EQ(std::set<std::string>({first, two[0], two[1]}).size(), 3u) << "an option was removed twice";
    EXPECT_TRUE(Played("delete"));

    // Capital questions take three at once, but only from the options still shown.
    EXPECT_EQ(Utils::RemoveTwoWrongAnswers(options, QuizMode::Capital).size(), 2u);
    // Two of the four listed options were already hidden, so a request for three finds only two
    // and the total becomes 1 + 2 + 2 = 5.
    EXPECT_EQ(Hidden(), 5);
}

TEST_F(OptionsTest, SecondChanceLoopsEveryAnimator) {
    std::vector<engine::Ref<engine::Animator>> animators;
    for (auto& o : options) animators.push_back(o->GetComponent<engine::Animator>());
    Utils::ChanseToMistake(animators, true);
    for (auto& a : animators) EXPECT_TRUE(a->GetBool("isLoop"));
    Utils::ChanseToMistake(animators, false);
    for (auto& a : animators) EXPECT_FALSE(a->GetBool("isLoop"));
}

TEST_F(OptionsTest, EnoughCoinsForHint) {
    quiz::testing::ShownQuestion().hintsCost[Hint::one_option] = 20;
    struct Case {
        int coins;
        bool sound;
        bool enough, wrongSound;
    };
    // Exactly the price of 20 is enough and 19 is not; with sound off, the refusal is silent.
    const Case cases[] = {{20, true, true, false}, {19, true, false, true}, {19, false, false, false}, {0, true, false, true}};
    for (const auto& c : cases) {
        // Forgets earlier sounds, so that a "wrong" from the previous case is not counted in this
        // one.
        engine::AudioSystem::ClearPlayed();
        SetCoins(c.coins);
        EXPECT_EQ(Utils::EnoughCoinsForHint(Hint::one_option, c.sound), c.enough) << c.coins;
        EXPECT_EQ(Played("wrong"), c.wrongSound) << c.coins;
        if (!c.enough) {
            // A refusal must bring the coin text up to date even when no sound is asked for.
            EXPECT_EQ(h.Text("#coinText"), std::to_string(c.coins)) << "coin text not refreshed";
        }
    }
}

TEST_F(OptionsTest, DimmingButtons) {
    auto* b = options[0].get();
    Utils::DisableButton(b);
    EXPECT_FALSE(b->interactable());
    EXPECT_FLOAT_EQ(b->GetComponent<engine::Image>()->color().a, 0.5f);
    // Halving the alpha again would give 0.25, so a repeated call must leave it alone.
    Utils::DisableButton(b);  // already dim: stays at half
    EXPECT_FLOAT_EQ(b->GetComponent<engine::Image>()->color().a, 0.5f);
    Utils::EnableButton(b);
    EXPECT_TRUE(b->interactable());
    EXPECT_FLOAT_EQ(b->GetComponent<engine::Image>()->color().a, 1.f);
}

}  // namespace
}  // namespace quiz::testing
