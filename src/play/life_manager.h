#pragma once
// Mistakes of the current run, the loss screen and the category-completion
// screen, and the reset of a category's run.
//
// Fields set in the scene (the loss and completion screen templates point at
// them with "@" paths):
//   Life_Amount            Text showing the lives left, "<n>/3" (the store keeps the mistakes)
//   Loose3MistakesPopUp    the loss screen (Animator with bools "open", "close"), hidden at first
//   CompleteCategoryPopUp  the completion screen (Animator with bool "open"), hidden at first
//   SecondChance           the loss screen's continue button (a Button on it)
//   chanceBadge            shown on the counter while a bought second chance is armed
// Buttons of those screens call TryContinue, GoHome and PlayAgain (bindable as
// "LifeManager" methods of the same names).
// Preferences: "l_<category>" (int mistakes), "comp_<category>" (int, 1 when
// completed), "QuizGame_Levels_<category>" (deleted by Reset); the category is
// the run of the scene's PlaySession.
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class Text;
}

namespace quiz {

class PlaySession;

class LifeManager : public engine::Component {
public:
    static constexpr int kMistakesAllowed = 3;
    static constexpr std::int32_t kContinuePrice = 250;
        static constexpr float kResetDelay = 1.5f;

    engine::Ref<engine::Text> Life_Amount;
    std::int32_t currentMistakes = 0;
    engine::Ref<engine::GameObject> Loose3MistakesPopUp;
    // The run's queue key ("QuizGame_Levels_<category>").
    std::string SaveKey() const;
    engine::Ref<engine::GameObject> CompleteCategoryPopUp;
    engine::Ref<engine::GameObject> SecondChance;
    engine::Ref<engine::GameObject> chanceBadge;

    void Start() override;
    void Update() override;

    // One more mistake, committed at once (answers settle theirs through the session).
    void MakeMistake();
    // Shows `count` mistakes, and the loss screen at the limit.
    void ShowMistakes(std::int32_t count);
    void Show_CompleteCategoryScreen();
    // What the counter reads after `mistakes` mistakes: the lives left, "2/3".
    static std::string LivesText(std::int32_t mistakes);
    void Show_LooseScreen();
    void CheckCoinsAfterLoose();
    void TryContinue();
    // The completion screen's Home: the finished run goes, then home.
    void GoHome();
    // The back key on the completion screen: the same, to the region's list.
    void BackToList();
    // The loss screen's Home (home) and the back key on it (the region's list),
    // with the loss still pending, so the run comes back on its loss screen
    // (continue for coins or start over there) instead of being thrown away.
    void LeaveWithLossPending(bool home = true);
    void PlayAgain();
    // Whether the run of the current category ended and the player has not yet
    // continued or restarted.
    bool LossPending() const;
    // Whether the question's next wrong pick is absorbed by a bought second chance.
    bool ChanceArmed() const;
    // Whether the category's completion screen is up.
    bool CompletionShown() const { return CompleteCategoryPopUp && CompleteCategoryPopUp->activeSelf(); }

    static void Describe(engine::Fields& f);

private:
    void LifeCheck();
    void Reset();
    void ShowCount();
    std::string CategoryKey() const;
    std::string MistakesKey() const { return "l_" + CategoryKey(); }
    engine::Routine ResetLater();
    PlaySession& session() const;

    mutable PlaySession* session_ = nullptr;
};

}  // namespace quiz
