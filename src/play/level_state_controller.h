#pragma once
// The state of the question on the game screen, shared through statics with the
// other screen components: the answer in the forms the letter board needs, the
// hint prices, the live hint record, the pause flag. Also runs the Letters
// mode's question queue.
//
// Lives on the game screen (any object; the game scene puts it on "LevelState").
// Takes the run from the scene's PlaySession. Reads the preferences "rate",
// "gpgames"; writes "curcor", "stoper_letters" and the Letters queue
// "QuizGame_Levels_<category>".
// The game controller's hooks hintPrice, setCurrentProgress and isLevelReady are
// pointed here at start-up (InstallHooks).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/level_data.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "core/localization_item_type.h"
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
    static constexpr std::int32_t kDefaultReward = 10;

    // Shared question state.
    static inline std::string rightAnswer;
    static inline std::string rightAnswerNoSpaces;
    static inline std::string twoLineRightAnswer;
    static inline std::string imageText;
    static inline std::string imageDescription;
    static inline std::int32_t completeLvlCoins = kDefaultReward;
    // What the last right answer actually paid (the win popups show it).
    static inline std::int32_t lastAnswerReward = 0;
    static inline bool isPaused = true;
    // The answer as the board spells it: the name in the game's language.
    static inline std::string shownAnswer;
    // Board characters as tile faces (upper case, UTF-8): the fields, then the keyboard.
    static inline std::vector<std::string> rightAnswerList;
    static inline std::vector<std::string> fullList;
    static inline std::map<Hint, std::int32_t> hintsCost;
    static inline LevelInfo infoTosave;
    // The hint record of a category run is saved through here (the session's event).
    static inline engine::Event<const LevelInfo&>& OnDataSave = PlaySession::RecordSaved;
    static inline engine::Ref<engine::Component> educ;
    static bool IsLevelReady() { return isLevelReady_; }
    static inline Level currentLevel;
    static inline engine::Ref<LevelStateController> instance;

    // Lets the start-up hook the controller's saves to OnDataSave (once).
    static void InstallSaveHandler();
    // Points the controller's hooks hintPrice, setCurrentProgress, isLevelReady
    // and refreshCoinsDisplay at the game screen (InstallGame calls it).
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

    static std::int32_t GetHintPrice(Hint hint);
    static void PrepareSingleChoiceModeState(std::int32_t reward);
    static void PrepareInputModeState();
    static void TryToEducate(LocalizationItemType type, engine::GameObject* objectTransform);

    void LettersCompleteLevel();
    // A full board that spells something else. Returns whether the question is
    // over with it (a planned run shows the answer and moves on).
    bool LettersWrongWord();
    PlaySession& session() { return *session_; }
    void SetLevelState(const HintUse& use);
    // The hints window's three buttons, in window order.
    void ProvideHintsCost(const std::vector<engine::GameObject*>& buttons);
    static void SetNewGameState();
    static void SaveCurrentGameState();
    static void ResetDirectory(const LevelInfo& data);
    static LevelInfo GetCurrentState() { return infoTosave; }
    // After a right answer: the next question starts without the bought hints.
    static void ClearHintsAfterRightAnswer();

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
    void ShowDuePopups();
    engine::Routine PrepareAds(std::int32_t levelIndex);

    // The place the question on screen is about, as the lists spell it.
    std::string CurrentPlace() const;

    static inline bool isLevelReady_ = false;
    PlaySession* session_ = nullptr;
    // The complete hint spelled the answer: the player picked nothing.
    bool completedByHint_ = false;
    std::vector<std::shared_ptr<void>> subscriptions_;
};

}  // namespace quiz
