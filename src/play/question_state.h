#pragma once
// What the screens of one question share: the answer in the forms the letter
// board needs, the hint prices, the completion reward, the live hint record and
// the pause flag that keeps taps from overlapping while a pick, a hint or a
// popup is handled. The play session holds one; the level state fills it when
// the screen starts.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/records.h"
#include "engine/core/math.h"

namespace quiz {

struct QuestionState {
    static constexpr std::int32_t kDefaultReward = 10;

    std::string rightAnswer;
    std::string rightAnswerNoSpaces;
    std::string twoLineRightAnswer;
    std::string imageText;
    std::string imageDescription;
    // The answer as the board spells it: the name in the game's language.
    std::string shownAnswer;
    // Board characters as tile faces (upper case, UTF-8): the fields, then the keyboard.
    std::vector<std::string> rightAnswerList;
    std::vector<std::string> fullList;
    std::int32_t completeLvlCoins = kDefaultReward;
    // What the last right answer actually paid (the win popups show it).
    std::int32_t lastAnswerReward = 0;
    bool isPaused = true;
    std::map<Hint, std::int32_t> hintsCost;
    // The live hint record of the question on screen.
    LevelInfo infoTosave;
    Level currentLevel;
    bool isLevelReady = false;

    // The queue index after the last right answer of an option question (the
    // level screen's counter); a Letters run that has reached its end.
    std::int32_t curle = 0;
    bool lettersRunOver = false;

    // The level screen's colour and its flags for the answer in progress.
    engine::Color levelColor{1, 1, 1, 1};
    bool levelCompleted = false;
    bool isAnswerEntered = false;
    // The hints window shows its faces anew on its next opening.
    bool needRestart = false;

    std::int32_t GetHintPrice(Hint hint) const;
    // Option prices from the stake (`reward` 0: from the completion reward).
    void PrepareSingleChoiceModeState(std::int32_t reward);
    // Letter prices from the solve price and the answer's length.
    void PrepareInputModeState();
};

}  // namespace quiz
