#pragma once
// The Map mode's board on the question card: a map that either highlights the
// place and leaves the naming to the answer buttons, or names the place and
// takes a tap on it ("find it"). The answer manager settles what is picked; this
// draws the question, the prompt and the marks.
//
// The board (ChoseAnAnswerManager::mapQuestion) holds "View" (MapView, with
// its zoom and pan buttons as "View/Controls") and, optionally, "Prompt/Text".
#include <string>
#include <vector>

#include "content/level_data.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

namespace quiz {

class LevelScreen;
class MapView;

class MapQuestion {
public:
    // A Map question is stored without wrong answers when it asks for a tap.
    static bool IsFindIt(const LevelData& question) { return question.WrongAnswers.empty(); }

    void SetBoard(engine::GameObject* board) { board_ = board; }
    engine::GameObject* board() const { return board_.get(); }

    // Lays `question` out over the region `region`. Gives the map of a "find it"
    // question, whose taps the caller listens to (none are wired from before), else null.
    MapView* Show(const LevelData& question, const std::string& region, LevelScreen* screen);
    // The map of a "find it" question on screen, else null.
    MapView* FindItMap(const LevelData* question, bool shown) const;

    // A tap the question has not seen yet: true once per wrong place.
    bool FirstTapOn(const std::string& place) const;
    // The marks and the prompt after a tap on `place`.
    void ShowRightTap(const LevelData& question, const std::string& place);
    void ShowWrongTap(const LevelData& question, const std::string& place);
    // After a planned question's wrong answer: the place asked for, lit.
    void RevealAnswer(const LevelData& question);

private:
    MapView* View() const;
    void SetPrompt(const std::string& text);

    engine::Ref<engine::GameObject> board_;
    std::vector<std::string> wrongTaps_;  // places of this question already tapped wrong
};

}  // namespace quiz
