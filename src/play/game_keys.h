#pragma once
// The game screen's keys. The back key (Escape) acts on what is on top: a
// zoomed picture closes, a window closes (hints, shop), a win popup goes on to the next question, the
// loss and completion screens go home, the pause menu leaves the question for
// the category list, and a question opens the pause menu. While a question is
// open, 1-6 (or the keypad) pick an answer by its place on the board, and on a
// Letters board typed letters take matching tiles (in whatever alphabet the
// tiles are), Backspace takes the last one back and Delete clears the row.
// In the game scene it sits on "GameCanvas/Wiring".
#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"

namespace quiz {

class GameKeys : public engine::Component {
public:
    engine::Ref<engine::GameObject> answerBox;
    engine::Ref<engine::GameObject> hintsPopup, menuPopup, shopWindow, shopHints;
    engine::Ref<engine::GameObject> winPopup, simpleWinPopup, loseScreen, completeScreen;
    engine::Ref<engine::Button> hintsClose, menuLeave, shopClose, shopHintsClose;
    engine::Ref<engine::Button> winContinue, simpleWinContinue, loseHome, completeHome;

    void Update() override;

    // Lower-case form of one UTF-8 character for the alphabets the game ships
    // (Latin with its accents, Cyrillic); others come back unchanged.
    static std::string FoldCase(const std::string& character);

    static void Describe(engine::Fields& f);

private:
    // A window, a zoomed picture or an end-of-question popup lies over the question.
    bool QuestionCovered() const;
    void LeaveLoss();
    void LeaveCompleted();
    void Back();
    bool PickAnswer();
    // Arrows pan a "find it" map under a cross, + and - zoom, Space picks what is under the cross.
    bool SteerMap();
    void TypeLetters();
};

}  // namespace quiz
