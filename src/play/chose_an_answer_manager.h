#pragma once
// The three multiple-choice modes (Flag, Capital, Country). Lives on the level
// screen's task picture ("Level/Task/TaskImage" in the game scene) and expects:
//   betBox     -> "BetBox" (BetBox: four amount labels, confirm "BetBox/Confirm")
//   answerBox  -> "AnswerBox" (ChoseAnAnswerBox: six "Answer<i>" buttons, each with
//                 "a_text", a flag slot "Flag" and an Animator with the flags
//                 ClickedRight, ClickedFalse, WrongOnStart, WrongAnswerHide,
//                 WrongHide, isLoop)
//   MaskAnim   -> any object with an Animator that has "Hide" (optional)
// and finds the screen's other parts through the play session.
#include <map>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "content/level_data.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "core/records.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "play/hint_use.h"
#include "play/map_question.h"

namespace quiz {

class BetBox;
class ChoseAnAnswerBox;
class LevelScreen;
class MapView;
class PlaySession;
struct PlannedQuestion;

class ChoseAnAnswerManager : public engine::Component {
  public:
    static constexpr std::int32_t kRightAnswerReward = 10;
    engine::Ref<BetBox> betBox;
    engine::Ref<ChoseAnAnswerBox> answerBox;
    engine::Ref<engine::Button> rightAnswerButton;
    engine::Ref<engine::Button> currentSelection;
    bool freshStart = true;

    // The wrong options on the board, in board order.
    std::vector<engine::Ref<engine::Button>> wrongAnswers;
    // The option buttons' animators, which the second chance sets looping.
    std::vector<engine::Ref<engine::Animator>> animators;
    // The answer options of the question on screen are shown.
    bool optionsShowed() const { return optionsShowed_; }

    // Each region's lists, drawn once when the screen starts.
    struct RegionLists {
        std::vector<std::string> flags, countries, capitals, similar;
    };
    std::map<std::string, RegionLists, std::less<>> regionLists;

    std::vector<std::string> countries, capitals;
    std::vector<LevelData> levels;
    std::int32_t currentLevelIndex = 0;
    // The run's queue key and its category key, as the session has them.
    std::string SaveKey() const;
    std::string current_cat() const;
    std::string correctAnswer, correctAnswerImage;
    std::vector<std::string> possibleAnswers;
    std::vector<std::string> answersList;
    engine::Ref<engine::GameObject> MaskAnim;
    // The Map mode's board: "View" (MapView) and "Prompt/Text" (optional).
    engine::Ref<engine::GameObject> mapQuestion;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Initialize(LevelInfo data);
    void PlayAgain();
    static std::string CapitalizeWords(const std::string& input);

    engine::Routine AnswerButtonHandler(bool state, engine::Button* button);
    // A tap on the map of a "find it" question: the place it landed on ("" for the sea).
    engine::Routine MapTapHandler(std::string id);
    // A Map question either highlights its place and offers names, or names it
    // and asks for a tap ("find it"): the latter is stored without wrong answers.
    static bool IsFindIt(const LevelData& question) { return MapQuestion::IsFindIt(question); }
    // The map of the "find it" question on screen, else null (the keys steer it).
    MapView* FindItMap() const;
    // Settles a wrong pick (`picked` as the option spells it) and costs a life.
    engine::Routine HandleWrongAnswer(std::string picked);

    // Queue handling, public for the level screen and tests.
    void InitLists();
    void PrepareLevels();
    void InitializeGame();
    std::vector<std::string> GetWrongAnswers(std::size_t i);
    void StartLevel();
    // The queue's step after a right answer was settled: the counter, and the
    // completion screen after the last question.
    void CompleteLevel();
    void LoadGame();
    void SaveGame();

    // True while a pick is being handled: further picks are ignored until then.
    bool handlingPick() const { return handlingPick_; }

    static void Describe(engine::Fields& f);

  private:
    bool optionsShowed_ = false;
    engine::Routine HandleBet(LevelInfo data);
    void OnBetAmount(engine::Button* button, std::int32_t amount);
    void OnBetConfirm(LevelInfo data);
    // Whether `name` is a country or capital of the shipped lists.
    bool IsKnownName(const std::string& name) const;
    // Coins, the queue step and the move on after a right answer, by button or by map.
    void PayRightAnswer(bool chanceArmed, const std::string& picked);
    void PreparePlannedQuestion(const PlannedQuestion& planned);
    engine::Routine ShowAnswerAndMoveOn();
    std::string pickedPlace_;  // the wrong pick of a planned question, for its teaching card
    bool taught_ = false;      // the question's first miss showed its teaching card
    // The place the question is about and the place an option names, as the lists spell them.
    std::string QuestionPlace() const;
    std::string PickedPlace(const std::string& option) const;
    std::string OptionOf(const engine::Button* button) const;
    // The question on screen, or null past the end of the queue.
    const LevelData* CurrentQuestion() const;
    // The level screen of the session, null without one.
    LevelScreen* Screen() const;

    static constexpr float kShowAnswerSeconds = 1.2f;
    PlaySession* session_ = nullptr;
    std::map<const engine::Button*, std::string> optionIds_;
    MapQuestion map_;

    bool handlingPick_ = false;
    bool listsReady_ = false;
};

}  // namespace quiz
