#pragma once
// The level screen: lays out one question and runs the player's side of it.
// Object paths in the game scene (assets/scenes/game.json), root "GameCanvas"
// (tag "main_canvas"):
//   TopBar/Coins/Text (tag "coinText"), TopBar/Menu, TopBar/Hints, TopBar/Progress
//   Level/Task/TaskImage (Image; ChoseAnAnswerManager), Level/Task/TextArea/Text,
//   Level/Task/FullTextArea/Text, Level/Task/CountryText, Level/Task/TaskLevel
//   Level/Letters/Fields, Level/Letters/Fields2Row, Level/Letters/Board,
//   Level/Letters/Input/Delete, Level/Letters/Input/Clear
//   AnswerBox/Answer0..5 (each: a_text, Flag), BetBox
//   Popups: HintsPopup, MenuPopup, WinPopup, SimpleWinPopup, LoseScreen, CompleteScreen
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "engine/core/prefab.h"
#include "core/records.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/gfx/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "play/hint_use.h"
#include "play/level_screen.h"

namespace engine {
// Forward declarations are enough here because the header names these types only through
// references, pointers and template arguments.
class Animator;
}

namespace quiz {

class HintPopup;
class PlaySession;
class Letter;
class LetterField;

class LevelFrontendController : public engine::Component, public LevelScreen {
  public:
    engine::Ref<engine::GameObject> country_text;
    engine::Ref<engine::GameObject> country_image;
    engine::Ref<engine::Image> taskImage;
    engine::Ref<engine::Text> taskLevel;
    engine::Ref<engine::GameObject> border, task, main;
    // The state controller also uses lettersFields as the starting point for the coins that fly
    // after a right word.
    engine::Ref<engine::GameObject> lettersBoard, lettersFields, lettersFields2Row;
    engine::Ref<engine::Button> letterDeleteButton, letterClearButton;
    engine::Ref<engine::Button> menuButton, hintsButton, topCoinsButton;
    engine::Ref<engine::GameObject> hintsPopup, menuPopup, winPopup, simpleWinPopup;
    engine::Ref<engine::GameObject> gameActions, inputActions, menuActions, coinsActions, topMenu;
    engine::Ref<engine::Button> gameAction, gameActionIcon;
    engine::Ref<engine::Button> menuAction, hintAction, coinsAction;
    engine::Ref<engine::Text> actionPrice, balance;
    std::shared_ptr<engine::Prefab> letterTemplate, letterFieldTemplate;
    std::vector<engine::Ref<Letter>> letterList;
    std::vector<engine::Ref<LetterField>> letterFieldsList;
    std::string currentAnswer;
    std::shared_ptr<engine::Sprite> aimBtn, pixelateBtn;
    engine::Ref<engine::GameObject> textArea, fullTextArea;
    bool shouldFireWrongAnswer = false;
    engine::Ref<engine::Animator> imageAnimator;
    std::string prod_prog;
    engine::Ref<engine::GameObject> topbar_slider;
    std::int32_t countSingleHint = 0;

    static constexpr std::int32_t TASK_SHIFT = 25;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    bool IsImageReady() const;
    void ActivateSimpleMenu(bool taskShift);
    engine::Routine LevelCompleted(float seconds);
    void ChangeImage(const std::string& country) override;
    void ChangeImageDesc(const std::string& c_text) override;
    void HidePicture() override;
    void ShowCountryName(const std::string& name) override;
    void ShowTextArea(bool shown) override;
    engine::GameObject* HintsButtonObject() const override { return hintsButton ? hintsButton->gameObject() : nullptr; }
    void FinishLevel(float seconds) override { StartRoutine(LevelCompleted(seconds)); }
    static std::string CapitalizeWords(const std::string& input);
    void ClearAll();
    static bool IsSpecialCharacter(char c);
    static bool ContainsSpecialCharacters(const std::string& s);
    // A hint bought: paid, recorded and saved together (through the session).
    void HintEvent(const HintUse& use);
    void CheckForSharing();
    void CheckForRightAnswer();
    void UseHint(Hint hint);
    // Whether `hint` would change anything on the question as it stands; a hint
    // that would not is shown unavailable and not sold.
    bool IsHintUseful(Hint hint) const;
    // Dims the hints window's buttons that are not useful now.
    void ShowHintAvailability();
    // Wrong options still on the board (not removed, not already picked).
    int LiveWrongOptions() const;

    // Whether creation stopped early (no level colours in the settings).
    bool failedToStart() const { return failed_; }

    static void Describe(engine::Fields& f);

  private:
    void LoadGame();
    engine::Routine SpawnTask();
    void InitializeGameType(const LevelInfo& saved, GameMode mode);
    // Tiles and record are passed by value on purpose: a coroutine keeps its own copy of such
    // parameters, while a reference could dangle after the first suspension.
    engine::Routine SpawnLetters(std::vector<engine::Ref<Letter>> tiles, LevelInfo saved);
    std::vector<engine::Ref<Letter>> CreateLetterList(const std::vector<std::string>& letters);
    std::vector<engine::Ref<LetterField>> CreateLetterFields(const std::vector<std::string>& answer);
    void SubscribeForEvents();
    void AddButtonsListeneres(HintPopup* popup);
    void ShowHints();

    engine::Routine ShowAnswerAndMoveOn();

    static constexpr float kShowAnswerSeconds = 1.2f;
    PlaySession* session_ = nullptr;
    bool failed_ = false;
    bool wordAccepted_ = false;
    std::vector<engine::Event<const HintUse&>::Connection> connections_;
    std::vector<engine::Event<HintPopup*>::Connection> popupConnections_;
};

}  // namespace quiz
