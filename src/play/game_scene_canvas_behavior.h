#pragma once
// The game screen's layout for the question on it, applied once the level
// state has the question ready: the letter board gets 3 rows for answers of 10
// letters or more (2 otherwise), a two-line answer gets smaller cells, and on
// tall screens (ratio 1.9 and more) the button row under the board is lifted
// 70 units. Tiles that would run off the board's width get narrower, keeping
// their shape. In the game scene it sits on "GameCanvas/Level".
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/layout_group.h"

namespace quiz {

class GameSceneCanvasBehavior : public engine::Component {
  public:
    static constexpr float kTallRatio = 1.9f;
    static constexpr float kTallLift = 70.f;
    static constexpr float kTwoRowCell = 70.f;
    static constexpr int kLongAnswer = 10;  // letters without spaces that need a third row

    engine::Ref<engine::GameObject> lettersFields2Row;
    engine::Ref<engine::GameObject> hintButtons;
    engine::Ref<engine::GridLayoutGroup> lettersGroup;
    float ratio = 1;
    bool init = false;

    void Awake() override;
    void Start() override;

    // The rows of the board for an answer of `letters` letters without spaces.
    static int BoardRows(int letters) { return letters >= kLongAnswer ? 3 : 2; }

    static void Describe(engine::Fields& f);

  private:
    engine::Routine Init();
    void Apply();
};

}  // namespace quiz
