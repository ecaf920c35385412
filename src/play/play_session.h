#pragma once
// One run of questions on the game scene. The scene's root owns it
// (PlaySessionOwner); it is opened once when the scene starts, from the
// planned run OpenPlannedRun handed over, else from the category the preference
// "cat_name" names (the one place that preference is read in the game scene).
// Play components ask it for the run, the mode of the question on screen and
// its region, and settle every answer through Settle.
//
// Settle is the one place an answer is settled, for every mode: it stages the
// coins, the hint record, the lives and the run's progress in the preference
// store, raises SettledAnswer::Raised (listeners stage their own records there),
// commits once and then writes saves.json. A kill at any moment keeps the coins
// and the progress they paid for together.
//
// Preferences: "cat_name" (read), "l_<category>" (mistakes), the category queue
// "QuizGame_Levels_<category>", and "planned_<key>" for a planned run's position.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/level_data.h"
#include "core/category_key.h"
#include "core/planned_run.h"
#include "core/records.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "play/hint_use.h"
#include "play/question_state.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace quiz {

class AnswerBoxHelper;
class ChoseAnAnswerManager;
class ErasureManager;
class HintPopup;
class LevelFrontendController;
class LevelStateController;
class LifeManager;
class PlanksManager;
class TeachingCard;

// The components of the game screen, each entered by itself when it wakes; a
// part the screen does not have (or that is gone) reads null.
struct ScreenParts {
    engine::Ref<LevelStateController> levelState;
    engine::Ref<LevelFrontendController> frontend;
    // The same component, for the question modes that know it as a LevelScreen.
    engine::Ref<engine::Component> levelScreen;
    engine::Ref<ChoseAnAnswerManager> options;
    engine::Ref<AnswerBoxHelper> answerBox;
    engine::Ref<LifeManager> lives;
    engine::Ref<PlanksManager> planks;
    engine::Ref<ErasureManager> erasure;
    engine::Ref<engine::Component> educ;  // the tutorial prompts, when they are on
    engine::Ref<TeachingCard> teachingCard;  // the card on screen
    engine::Ref<engine::Animator> imageAnimator;  // the question picture's entrance
    engine::Ref<engine::GameObject> levelMain;    // the level screen's body, where prompts go
};

// Where a planned run stands, kept under "planned_<key>": the questions it was
// opened with (another run under the same key starts over), how many are
// settled, their results (1 right, 0 wrong) and the hints bought for the
// question on screen.
struct PlannedRunProgress {
    std::vector<std::string> questions;  // "<Mode>:<place>"
    std::int32_t index = 0;
    std::vector<std::int32_t> rights;
    LevelInfo hints;

    template <class F>
    void Describe(F& f) {
        f("questions", questions);
        f("index", index);
        f("rights", rights);
        f("hints", hints);
    }
};

// What an answer changes besides the event.
struct AnswerEffects {
    std::int32_t coins = 0;  // earned by a right answer
    bool coinSound = false;
    bool costsLife = false;  // a wrong pick of a category run
    // The category queue as it stands after the answer, staged under the run's key.
    const LevelDataListWrapper* queue = nullptr;
    // The live hint record: a right answer spends its hints.
    LevelInfo* record = nullptr;
};

struct SettleResult {
    bool settled = false;  // false for a planned question that was already settled
    std::int32_t mistakes = 0;
    bool runLost = false;  // the third mistake of a category run
    bool runOver = false;  // a planned run's last question
};

class PlaySession {
public:
    static constexpr int kMistakesAllowed = 3;

    // Opens the session of a game scene starting now.
    static std::unique_ptr<PlaySession> Open();
    // A session over `category` (tests, tools), or over a planned run.
    static std::unique_ptr<PlaySession> ForCategory(Category category);
    static std::unique_ptr<PlaySession> ForPlannedRun(PlannedRun run);

    // The session of the game scene `object` belongs to; the scene's root gets
    // its owner on the first ask.
    static PlaySession& Of(engine::GameObject& object);
    // The session of the game screen on show (the root tagged "main_canvas"),
    // else null: for code that holds no object of the scene.
    static PlaySession* OnScreen();

    // Hands `run` to the next game scene and loads it (the planned-run handler).
    static void OpenPlannedRun(const PlannedRun& run);

    // The run: a category key ("europe_Flag") or a planned run's key.
    const std::string& RunKey() const { return runKey_; }
    // The category the question screens read: the run's own, or for a planned
    // question the mode's world category with the question as its level.
    const Category& category() const { return category_; }
    Category& category() { return category_; }
    // The question on screen: its mode and its region ("all" in a planned run
    // for a place no region lists).
    QuizMode Mode() const { return mode_; }
    const std::string& Region() const { return region_; }
    // Questions in the run, for the counter ("3/8").
    std::int32_t RunLength() const;

    bool IsPlanned() const { return planned_.has_value(); }
    const PlannedRun* plannedRun() const { return planned_ ? &*planned_ : nullptr; }
    const PlannedQuestion* PlannedQuestionNow() const;
    std::int32_t PlannedIndex() const { return progress_.index; }
    bool PlannedRunOver() const;
    // Whether the question on screen has been settled (a planned question is settled once).
    bool QuestionSettled() const { return questionSettled_; }

    // The hint record the run resumes with.
    LevelInfo StoredHints() const;

    // The clock of SettledAnswer::seconds starts when the question is shown.
    void MarkQuestionShown();

    // Settles the answer to the question on screen. `place` and `picked` are
    // spelt as the country lists spell them.
    SettleResult Settle(const std::string& place, const std::string& picked, bool right, const AnswerEffects& effects);

    // Stores the live hint record where the run keeps it: saves.json for a
    // category (through the game controller), "planned_<key>" for a planned run.
    void SaveRecord(const LevelInfo& record);

    // A hint bought: raises OnHintUsed (its listeners take the coins and
    // record it) and then saves the record, so both reach the disk together.
    void HintEvent(const HintUse& use);

    // The question on screen, shared by its components.
    QuestionState question;
    ScreenParts parts;
    // The question picture has finished coming in (true without a level screen).
    bool ImageReady() const;

    // Events of the question on screen; each lasts as long as the session.
    // A hint bought on the level screen.
    engine::Event<const HintUse&> OnHintUsed;
    // A wrong pick the second chance forgave: the option it showed wrong.
    engine::Event<const HintUse&> mistakeHappend;
    engine::Event<> OnLevelComplete;
    // The hints window opened: its buttons want their prices.
    engine::Event<HintPopup*> OnHintPopupClicked;
    // The hint record of a category run, whenever it is saved.
    engine::Event<const LevelInfo&> OnDataSave;

    // The mistakes of the run so far.
    std::int32_t Mistakes() const;
    // One more mistake, staged in the preference store (not committed); returns the count.
    std::int32_t StageMistake();

    // After the question: the next one, or the menu once a planned run is over.
    void Continue();

private:
    void ResumePlanned();
    void PrepareQuestion();
    void StageProgress(const LevelInfo* record);
    void FinishPlanned();
    std::string MistakesKey() const { return "l_" + runKey_; }
    std::string PlannedKey() const { return "planned_" + runKey_; }

    std::string runKey_;
    Category category_;
    QuizMode mode_ = QuizMode::Unknown;
    std::string region_;
    std::optional<PlannedRun> planned_;
    PlannedRunProgress progress_;
    bool questionSettled_ = false;
    bool finishedRaised_ = false;
    double shownAt_ = 0;
};

// Lives on the game scene's root and owns its session.
class PlaySessionOwner : public engine::Component {
public:
    void Awake() override;
    PlaySession& session();
    // Replaces the session (tests that play a run of their own).
    void Adopt(std::unique_ptr<PlaySession> session) { session_ = std::move(session); }

private:
    std::unique_ptr<PlaySession> session_;
};

}  // namespace quiz
