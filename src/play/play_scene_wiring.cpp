#include "play/play_scene_wiring.h"

#include "core/game_controller.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "monetization/ads_mister.h"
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
        if (life) life->LeaveWithLossPending();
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

    // Videos for coins, where the game has ads: 50 coins for a video watched to
    // the end; on the loss screen they may be what makes continuing affordable.
    const bool videos = AdsMister::VideosOffered();
    if (loseWatch) loseWatch->gameObject()->SetActive(videos);
    if (hintsWatch) hintsWatch->gameObject()->SetActive(videos);
    // The hints window's offers row: the shop always, the video where there are ads.
    if (hintsShop) {
        hintsShop->gameObject()->SetActive(true);
        if (engine::GameObject* row = hintsShop->gameObject()->parent()) row->SetActive(true);
    }
    engine::Ref<engine::GameObject> hints = hintsWindow;
    OnClick(hintsShop, [s, hints] {
        if (!s) return;
        if (hints) hints->SetActive(false);  // the shop panel lies under the hints window
        s->Show_Shopping();
    });
    OnClick(loseWatch, [life] {
        AdsMister* ads = AdsMister::instance.get();
        if (!ads) return;
        ads->ShowRewardVideo(
            [life] {
                if (GameController* gc = GameController::Instance()) gc->EarnCoins(AdsMister::kVideoCoins, true);
                if (life) life->CheckCoinsAfterLoose();
            },
            std::to_string(AdsMister::kVideoCoins) + " coins");
    });
    OnClick(hintsWatch, [] {
        if (AdsMister* ads = AdsMister::instance.get()) ads->ShowRewardVideo();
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
    f.Field("loseWatch", &W::loseWatch);
    f.Field("hintsWatch", &W::hintsWatch);
    f.Field("hintsShop", &W::hintsShop);
    f.Field("hintsWindow", &W::hintsWindow);
}

ENGINE_COMPONENT(PlaySceneWiring);

}  // namespace quiz
