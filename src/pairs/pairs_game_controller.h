#pragma once
// The pairs mini-game: face-up cards in a grid, two taps make a pair, matching
// cards share their name. Levels grow from 4 to 8 pairs, each against its own
// countdown; the best score is kept per scene.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/gfx/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace quiz {

class PairsGameController : public engine::Component {
  public:
    bool matchImageToName = false;
    std::string pairsType;  // "Image" or "Text"
    std::vector<std::shared_ptr<engine::Sprite>> pairsImage;
    // Text pairs side by side: entries 2k and 2k+1 match (a country and its capital).
    std::vector<std::string> pairsText;
    engine::Ref<engine::GameObject> cardObject;
    std::vector<engine::Color> cardColors;
    int cardColorIndex = 0;
    engine::Ref<engine::GameObject> cardsGridObject;
    bool randomizePairs = true;
    float bonusPerLevel = 0;
    int currentLevel = 1;
    engine::Ref<engine::Text> levelText;
    std::string levelNamePrefix = "ROUND";
    int currentPair = 0;
    int pairsLeft = 0;
    int pairsCount = 4;
    int pairsIncrease = 2;
    int pairsMaximum = 8;
    bool firstOfPair = true;
    engine::Ref<engine::GameObject> firstObject;
    float score = 0;
    float scoreCount = 0;
    engine::Ref<engine::Text> scoreText;
    std::string scoreTextPadding;
    float highScore = 0;
    float time = 10;
    float timeLeft = 10;
    engine::Ref<engine::GameObject> timerIcon;
    engine::Ref<engine::Image> timerBar;
    engine::Ref<engine::Text> timerText;
    engine::Ref<engine::GameObject> cursor;
    engine::Ref<engine::GameObject> pauseCanvas;
    engine::Ref<engine::GameObject> gameOverCanvas;
    engine::Ref<engine::GameObject> victoryCanvas;
    bool isGameOver = false;
    std::string mainMenuLevelName = "_PairsMenu";
    std::shared_ptr<engine::AudioClip> soundSelect, soundCorrect, soundWrong, soundTimeUp,
        soundLevelUp, soundGameOver, soundVictory;
    std::string soundSourceTag = "Sound";
    engine::Ref<engine::GameObject> soundSource;
    std::string confirmButton = "Submit";
    std::string pauseButton = "Cancel";
    bool isPaused = false;
    engine::Ref<engine::GameObject> buttonBeforePause;
    int index = 0;
    // The board's buttons. Restart and menu buttons carry the PairsLoadLevel they
    // start; the sound button its PairsToggleSound.
    engine::Ref<engine::Button> pauseMenuButton;
    engine::Ref<engine::Button> resumeButton;
    engine::Ref<engine::Button> soundButton;
    std::vector<engine::Ref<engine::Button>> restartButtons;
    std::vector<engine::Ref<engine::Button>> menuButtons;

    // Terms of the game's language for the visible labels; a missing term keeps
    // the prefix as set in the scene.
    std::string levelNameTerm = "pairs_round";
    std::string scoreTerm = "pairs_score";
    std::string highScoreTerm = "pairs_high_score";

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    void Pause(bool showMenu);
    void Unpause();
    void SelectObject(engine::GameObject* selectedObject);
    void CreateCard(bool showName);
    void UpdateLevel();

    // Pairs the content holds: a picture each, or two texts each (an odd last text
    // makes no pair).
    int PairsAvailable() const;
    // The store key of this scene's best score.
    static std::string HighScoreKey();
    // Whether the countdown runs: from the moment a level's cards are shown until
    // the level is cleared or the game ends.
    bool timerRunning() const { return timerRunning_; }
    // The cards of the level on show, the template left out.
    std::vector<engine::GameObject*> Cards() const;

    static void Describe(engine::Fields& f);

  private:
    engine::Routine Compare(engine::Ref<engine::GameObject> first,
                            engine::Ref<engine::GameObject> second);
    engine::Routine LevelEnd(float delay);
    engine::Routine EndGame(bool victory, float delay);
    void StartGameOver();
    void ShowScore();
    void ShowTimer();
    void PlaySound(const std::shared_ptr<engine::AudioClip>& clip);
    void PlayCardName(engine::GameObject* card);
    void SetCardsInteractable(bool on);
    void PlayCardState(engine::GameObject* card, const char* state);
    void ShuffleGrid();
    void FollowFocus();
    engine::GameObject* ActiveScreen() const;
    std::string Term(const std::string& term, const std::string& fallback) const;

    bool timerRunning_ = false;
    bool endShown_ = false;
    bool cursorShown_ = false;
    std::vector<engine::Ref<engine::GameObject>> matched_;
};

}  // namespace quiz
