#pragma once
// Board and hint actions shared by the game screen, plus small helpers used all
// over the game (coin text, button dimming, templates, scenes, screenshots).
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

#include "engine/core/random.h"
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

class Utils {
public:
    static constexpr const char* kTemplateFolder = "templates";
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
    static std::vector<std::string> RemoveTwoWrongAnswers(std::vector<engine::Ref<engine::Button>>& options);
    static void ChanseToMistake(const std::vector<engine::Ref<engine::Animator>>& animators, bool value);

    // Buttons and coins.
    static void SetUpCost(engine::GameObject* button, std::int32_t value);
    static void DisableButton(engine::Button* button);
    static void EnableButton(engine::Button* button);
    static bool EnoughCoinsForHint(Hint hint) { return EnoughCoinsForHint(hint, true); }
    static bool EnoughCoinsForHint(Hint hint, bool isSoundNeeded);
    static void SetCoinsText();

    // Level flow and scenes.
    static void OnLevelComplete();
    static void LoadScene(int index);

    template <class T>
    static void Shuffle(std::vector<T>& list) {
        int n = static_cast<int>(list.size());
        while (n > 1) {
            const int k = engine::Random::Range(0, n);
            --n;
            std::swap(list[static_cast<size_t>(n)], list[static_cast<size_t>(k)]);
        }
    }

    // The button arguments are kept for the settings screens' bindings.
    static void ToggleMusic(engine::Button* button);
    static void ToggleMusic(engine::Button* button, bool state);
    static void ToggleSounds(engine::Button* button);
    static void ToggleSounds(engine::Button* button, bool state);
    static void ToggleSoundsAndMusic(engine::Button* button);

    // Templates and screen.
    static std::shared_ptr<engine::Prefab> CreateFromTemplate(const std::string& name);
    static std::shared_ptr<engine::Prefab> CreateFromTemplate(const std::vector<std::string>& path);
    static engine::GameObject* getRootTransform();
    static float GetScreenRatio();

    // Screenshot into the data folder; only the latest file is kept. Run it as a
    // routine of a screen component.
    static engine::Routine Share();

    // Four pictures as one 360 × 360 sprite, 180 × 180 per quadrant
    // (0 lower left, 1 lower right, 2 upper left, 3 upper right).
    static std::shared_ptr<engine::Sprite> CombineFourPictures(
        const std::vector<std::shared_ptr<engine::Sprite>>& pictures);
    static std::shared_ptr<engine::Texture> DuplicateTexture(const engine::Texture& source);
};

}  // namespace quiz
