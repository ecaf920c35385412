#pragma once
// The game scene's buttons that no screen component wires itself: the loss
// screen (continue, home, play again), the completion screen (home, play
// again), the top bar's menu and coin buttons, and the two rewarded-video buttons
// (the loss screen's and the hints window's; shown while the game has ads). In
// the game scene it sits on "GameCanvas/Wiring".
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"

namespace quiz {

class LifeManager;
class MyContr;

class PlaySceneWiring : public engine::Component {
  public:
    engine::Ref<LifeManager> lives;
    engine::Ref<MyContr> shop;
    engine::Ref<engine::Button> loseContinue, loseHome, losePlayAgain;
    engine::Ref<engine::Button> completeHome, completePlayAgain;
    engine::Ref<engine::Button> menuButton, coinsButton;
    engine::Ref<engine::GameObject> menuPopup;
    engine::Ref<engine::Button> loseWatch, hintsWatch;
    engine::Ref<engine::Button> hintsShop;  // the hints window's way to the coin packs
    engine::Ref<engine::GameObject> hintsWindow;

    void Awake() override;
    static void Describe(engine::Fields& f);
};

}  // namespace quiz
