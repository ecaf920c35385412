#pragma once
// Fills the state of the question on the game screen (the session's
// QuestionState: the answer in the forms the letter board needs, the hint
// prices, the live hint record) and keeps the hint record saved. Also runs the
// Letters mode's question queue.
//
// Lives on the game screen (any object; the game scene puts it on "LevelState").
// Takes the run from the scene's PlaySession. Reads the preferences "rate",
// "gpgames"; writes "curcor", "stoper_letters" and the Letters queue
// "QuizGame_Levels_<category>".
// The game controller's hooks hintPrice, setCurrentProgress and isLevelReady are
// pointed here at start-up (InstallHooks).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/level_data.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "core/records.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "play/hint_use.h"
#include "play/play_session.h"

namespace engine {
class GameObject;
}

namespace quiz {

class LevelStateController : public engine::Component {
public:
    static constexpr const char* kBrokenStartMessage =
        "Start the game from 'StartMenu' scene. Or some references are broken";
    static constexpr std::int32_t kDefaultReward = QuestionState::kDefaultReward;

    // The question state lives on the session (PlaySession::question); these
    // read it.
    QuestionState& state() { return session_->question; }
    const QuestionState& state() const { return session_->question; }
    bool IsLevelReady() const { return session_->question.isLevelReady; }

    // Points the controller's hooks hintPrice, setCurrentProgress, isLevelReady
    // and refreshCoinsDisplay at the game screen on show (InstallGame calls it).
    static void InstallHooks();

    // Per screen.
    engine::Ref<engine::Component> frontendController;
    // The Letters queue's key and the category key, as the session has them.
    std::string SaveKey() const;
    std::string current_cat() const;
    std::vector<std::string> countries;
    std::vector<LevelData> levels;
    std::int32_t currentLevelIndex = 0;
    std::vector<std::string> letters_countries;
    std::string correctAnswer;
    std::string correctAnswerImage;

    std::int32_t GetHintPrice(Hint hint) const { return state().GetHintPrice(hint); }

    // A right word; its coins fly from `coinsFrom` (the answer row) when given.
    void LettersCompleteLevel(engine::GameObject* coinsFrom = nullptr);
    // A full board that spells something else. Returns whether the question is
    // over with it (a planned run shows the answer and moves on).
    bool LettersWrongWord();
    PlaySession& session() { return *session_; }
    void SetLevelState(const HintUse& use);
    // The hints window's three buttons, in window order.
    void ProvideHintsCost(const std::vector<engine::GameObject*>& buttons);
    void SetNewGameState();
    void SaveCurrentGameState();
    void ResetDirectory(const LevelInfo& data) { state().infoTosave = data; }
    LevelInfo GetCurrentState() const { return state().infoTosave; }

    // Pure rules, also used by the board.
    static std::string GetSecondLine(const std::string& answer, std::int32_t maxLetters);
    // Lengths count characters, not bytes.
    static std::vector<std::string> CreateListOfLetters(const std::string& answerNoSpaces,
                                                        const std::vector<std::string>& randomLetters);

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void Initialize();
    void PrepareLettersQueue();
    void LoadGame();
    void SaveGame();
    void StartLevel();
    // Tells the screens whether the Letters queue has reached its end.
    void NoteRunEnd();
    void ShowDuePopups();
    engine::Routine PrepareAds(std::int32_t levelIndex);

    // The place the question on screen is about, as the lists spell it.
    std::string CurrentPlace() const;

    PlaySession* session_ = nullptr;
    // The complete hint spelled the answer: the player picked nothing.
    bool completedByHint_ = false;
    std::vector<std::shared_ptr<void>> subscriptions_;
};

}  // namespace quiz
