#pragma once
// Board and hint actions of the game screen, its coin text, level flow and
// screenshots, on top of the game-wide helpers of UiUtils.
// Stateless: every operation works on the lists it is given.
//
// Scene objects looked up here: the object tagged "coinText" (a Text, optionally
// an Animator with the state "coinDrag") and the root canvas tagged "main_canvas".
// Option buttons carry an Animator with the flags "WrongHide" and "isLoop" and a
// child text with their label. Hint buttons show their price at "Image/cost".
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/category_key.h"
#include "core/ui_utils.h"
#include "core/records.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Prefab;
class Sprite;
class Texture;
}  // namespace engine

namespace quiz {

class Letter;
class LetterField;

using LetterFieldList = std::vector<engine::Ref<LetterField>>;
using LetterList = std::vector<engine::Ref<Letter>>;

class Utils : public UiUtils {
public:
    static constexpr const char* kDefaultScreenshot = "defaultScreen.png";

    // Letter input.
    static void LetterClick(Letter* tile, LetterFieldList& fields);
    static void Clear(LetterField* field);
    static void ClearAll(LetterFieldList& fields);
    static void ClearField(LetterFieldList& fields);

    // Hints on letters; `answer` is the level state's list of characters still to
    // reveal, as tile faces.
    static void RevealOneLetter(LetterFieldList& fields, LetterList& tiles, std::vector<std::string>& answer);
    static void RevealLetter(LetterFieldList& fields, LetterList& tiles, std::vector<std::string>& answer);
    static void RemoveWrongLetters(LetterFieldList& fields, LetterList& tiles, std::vector<std::string>& answer);
    static void debugg(LetterFieldList& fields, LetterList& tiles, std::vector<std::string>& answer);

    // Hints on options.
    static std::string RemoveOneWrongAnswer(std::vector<engine::Ref<engine::Button>>& options);
    // Capital questions lose three options at once.
    static std::vector<std::string> RemoveTwoWrongAnswers(std::vector<engine::Ref<engine::Button>>& options, QuizMode mode);
    static void ChanseToMistake(const std::vector<engine::Ref<engine::Animator>>& animators, bool value);

    // Buttons and coins.
    static bool EnoughCoinsForHint(Hint hint) { return EnoughCoinsForHint(hint, true); }
    static bool EnoughCoinsForHint(Hint hint, bool isSoundNeeded);
    static void SetCoinsText();

    // Level flow.
    static void OnLevelComplete();

    // Screenshot into the data folder; only the latest file is kept. Run it as a
    // routine of a screen component.
    static engine::Routine Share();
};

}  // namespace quiz
