/*
 * Sizes the letter board and the two-line answer to the current question and lifts the hint
 * buttons on tall screens. Awake reads the screen ratio, then Start launches a routine that waits
 * for the level to be ready before Apply reads the answer and its tiles. Apply sets rows or a base
 * cell size first, lets FitWidth shrink the cells where needed, and marks each grid for rebuild.
 */
#include "play/game_scene_canvas_behavior.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "play/board_letters.h"
#include "play/level_state_controller.h"
#include "play/utils.h"
#include "play/play_session.h"

namespace quiz {

namespace {

// Narrows the cells of `grid` (keeping their aspect) until `count` children in
// its current rows or columns fit its width. Only ever narrows, so it agrees
// with whatever else fitted the same grid first.
void FitWidth(engine::GridLayoutGroup& grid, int count) {
    auto* rect = grid.rectTransform();
    if (!rect || count <= 0 || grid.cellSize().x <= 0) return;
    int columns = 0, rows = 0;
    grid.GridShape(count, columns, rows);
    if (columns <= 0) return;
    const float n = static_cast<float>(columns);
    // Width left for cells after padding and the gaps between columns: 640 wide, padding 20, 6
    // columns, spacing 10 gives 640 - 20 - 50 = 570, so fit is 95 and a 100x120 cell becomes
    // 95x114.
    const float room =
        rect->size().x - static_cast<float>(grid.padding().horizontal()) - grid.spacing().x * (n - 1);
    const float fit = room / n;
    // A fit of 1 or less, as from a rect with no width yet, leaves the cells alone instead of
    // giving them a zero or negative size.
    if (fit >= grid.cellSize().x || fit <= 1) return;
    const float scale = fit / grid.cellSize().x;
    grid.SetCellSize({fit, grid.cellSize().y * scale});
}

void Relayout(engine::Component& c) {
    if (auto* rect = c.rectTransform()) engine::LayoutRebuilder::MarkLayoutForRebuild(rect);
}

}  // namespace

void GameSceneCanvasBehavior::Describe(engine::Fields& f) {
    f.Field("lettersFields2Row", &GameSceneCanvasBehavior::lettersFields2Row);
    f.Field("hintButtons", &GameSceneCanvasBehavior::hintButtons);
    f.Field("lettersGroup", &GameSceneCanvasBehavior::lettersGroup);
}

void GameSceneCanvasBehavior::Awake() { ratio = Utils::GetScreenRatio(); }

void GameSceneCanvasBehavior::Start() { StartRoutine(Init()); }

engine::Routine GameSceneCanvasBehavior::Init() {
    // The condition keeps a plain pointer to the session, which must outlive the wait.
    co_await engine::WaitUntil([s = &PlaySession::Of(*gameObject())] { return s->question.isLevelReady; });
    Apply();
    co_await engine::EndOfFrame();
    init = true;
}

void GameSceneCanvasBehavior::Apply() {
    const QuestionState& q = PlaySession::Of(*gameObject()).question;
    const int letters = static_cast<int>(GlyphCount(q.rightAnswerNoSpaces));
    if (lettersGroup) {
        // The row count must be set before FitWidth, which asks the grid for its column count.
        lettersGroup->SetConstraintCount(BoardRows(letters));
        FitWidth(*lettersGroup, static_cast<int>(q.fullList.size()));
        Relayout(*lettersGroup);
    }
    if (!q.twoLineRightAnswer.empty() && lettersFields2Row)
        if (auto* grid = lettersFields2Row->GetComponent<engine::GridLayoutGroup>()) {
            // FitWidth only shrinks, so this size is the upper limit for the answer cells.
            grid->SetCellSize({kTwoRowCell, kTwoRowCell});
            FitWidth(*grid, static_cast<int>(q.rightAnswerList.size()));
            Relayout(*grid);
        }
    if (ratio >= kTallRatio && hintButtons) {
        auto& t = hintButtons->transform();
        auto p = t.localPosition();
        // The lift adds to the current position, so each further Apply would raise the buttons
        // again; Init calls it once.
        p.y += kTallLift;
        t.SetLocalPosition(p);
    }
}

ENGINE_COMPONENT(GameSceneCanvasBehavior);

}  // namespace quiz
