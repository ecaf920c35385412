#include "play/play_scene_wiring.h"

#include "engine/core/component_registry.h"
#include "play/level_state_controller.h"
#include "play/life_manager.h"
#include "play/my_contr.h"

namespace quiz {

namespace {
template <class F>
void OnClick(engine::Ref<engine::Button>& button, F action) {
    if (button) button->onClick.AddListener(std::move(action));
}
}  // namespace

void PlaySceneWiring::Awake() {
    engine::Ref<LifeManager> life = lives;
    OnClick(loseContinue, [life] {
        if (life) life->TryContinue();
    });
    OnClick(loseHome, [life] {
        if (life) life->GoHome();
    });
    OnClick(losePlayAgain, [life] {
        if (life) life->PlayAgain();
    });
    OnClick(completeHome, [life] {
        if (life) life->GoHome();
    });
    OnClick(completePlayAgain, [life] {
        if (life) life->PlayAgain();
    });
    engine::Ref<engine::GameObject> menu = menuPopup;
    OnClick(menuButton, [menu] {
        if (menu && !LevelStateController::isPaused) menu->SetActive(true);
    });
    engine::Ref<MyContr> s = shop;
    OnClick(coinsButton, [s] {
        if (s) s->Show_Shopping();
    });
}

void PlaySceneWiring::Describe(engine::Fields& f) {
    using W = PlaySceneWiring;
    f.Field("lives", &W::lives);
    f.Field("shop", &W::shop);
    f.Field("loseContinue", &W::loseContinue);
    f.Field("loseHome", &W::loseHome);
    f.Field("losePlayAgain", &W::losePlayAgain);
    f.Field("completeHome", &W::completeHome);
    f.Field("completePlayAgain", &W::completePlayAgain);
    f.Field("menuButton", &W::menuButton);
    f.Field("coinsButton", &W::coinsButton);
    f.Field("menuPopup", &W::menuPopup);
}

ENGINE_COMPONENT(PlaySceneWiring);

}  // namespace quiz
