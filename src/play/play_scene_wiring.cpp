/*
 * Connects the game scene's remaining buttons to the life manager, the shop, the menu popup and
 * the ads. Awake does all of it once, and each handler tests its target when clicked, so a target
 * that is gone makes the click do nothing. Whether the video buttons show is also decided in
 * Awake, and nothing here updates it later.
 */
#include "play/play_scene_wiring.h"

#include "core/game_controller.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "monetization/ads_mister.h"
#include "play/level_state_controller.h"
#include "play/life_manager.h"
#include "play/my_contr.h"
#include "play/play_session.h"

namespace quiz {

void PlaySceneWiring::Awake() {
    using W = PlaySceneWiring;
    engine::OnClick(loseContinue.get(), this, [](W& w) {
        if (w.lives) w.lives->TryContinue();
    });
    engine::OnClick(loseHome.get(), this, [](W& w) {
        if (w.lives) w.lives->LeaveWithLossPending();
    });
    engine::OnClick(losePlayAgain.get(), this, [](W& w) {
        if (w.lives) w.lives->PlayAgain();
    });
    engine::OnClick(completeHome.get(), this, [](W& w) {
        if (w.lives) w.lives->GoHome();
    });
    engine::OnClick(completePlayAgain.get(), this, [](W& w) {
        if (w.lives) w.lives->PlayAgain();
    });
    engine::OnClick(menuButton.get(), this, [](W& w) {
        // The menu stays closed while the question is paused.
        if (w.menuPopup && !PlaySession::Of(*w.gameObject()).question.isPaused) w.menuPopup->SetActive(true);
    });
    engine::OnClick(coinsButton.get(), this, [](W& w) {
        if (w.shop) w.shop->Show_Shopping();
    });

    // Videos for coins, where the game has ads: 50 coins for a video watched to
    // the end; on the loss screen they may be what makes continuing affordable.
    const bool videos = AdsMister::VideosOffered();
    if (loseWatch) loseWatch->gameObject()->SetActive(videos);
    if (hintsWatch) hintsWatch->gameObject()->SetActive(videos);
    // The hints window's offers row: the shop always, the video where there are ads.
    if (hintsShop) {
        hintsShop->gameObject()->SetActive(true);
        // An active button under an inactive parent would still not show, so its row is switched
        // on too.
        if (engine::GameObject* row = hintsShop->gameObject()->parent()) row->SetActive(true);
    }
    engine::OnClick(hintsShop.get(), this, [](W& w) {
        if (!w.shop) return;
        if (w.hintsWindow) w.hintsWindow->SetActive(false);  // the shop panel lies under the hints window
        w.shop->Show_Shopping();
    });
    engine::OnClick(loseWatch.get(), this, [](W& w) {
        AdsMister* ads = AdsMister::instance.get();
        if (!ads) return;
        // The reward runs after the video, so it captures its own copy of the lives reference
        // instead of the wiring object. Coins are added before CheckCoinsAfterLoose, which has to
        // see the new balance; they are earned even if the life manager is gone by then.
        ads->ShowRewardVideo(
            [life = w.lives] {
                if (GameController* gc = GameController::Instance()) gc->EarnCoins(AdsMister::kVideoCoins, true);
                if (life) life->CheckCoinsAfterLoose();
            },
            std::to_string(AdsMister::kVideoCoins) + " coins");
    });
    engine::OnClick(hintsWatch.get(), this, [](W&) {
        // Passes no reward callback, unlike the loss screen's button: this one has no loss to
        // check again afterwards.
        if (AdsMister* ads = AdsMister::instance.get()) ads->ShowRewardVideo();
    });
}

void PlaySceneWiring::Describe(engine::Fields& f) {
    using W = PlaySceneWiring;
    // The references Awake works with; a new button needs an entry here as well as a handler
    // there.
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
