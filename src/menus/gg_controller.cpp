/*
 * Lights each region's stars from the stored completion flags and hides the loading cover once the
 * game is ready. Awake subscribes to loadingFinished before Start checks IsDataReady, so the cover
 * goes whether the data was ready earlier or becomes ready later. LoadSc may therefore run twice,
 * which does no harm because it acts only on an active cover.
 */
#include "menus/gg_controller.h"

#include "engine/assets/resources.h"
#include "engine/core/component_registry.h"
#include "core/game_controller.h"
#include "engine/core/game_object.h"
#include "engine/gfx/sprite.h"
#include "loading/loading_manager.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/image.h"

namespace quiz {

namespace {

}  // namespace

void GGController::Describe(engine::Fields& f) {
    f.Field("all_star_container", &GGController::all_star_container);
    f.Field("europe_star_container", &GGController::europe_star_container);
    f.Field("asia_star_container", &GGController::asia_star_container);
    f.Field("africa_star_container", &GGController::africa_star_container);
    f.Field("na_star_container", &GGController::na_star_container);
    f.Field("sa_star_container", &GGController::sa_star_container);
    f.Field("oceania_star_container", &GGController::oceania_star_container);
    f.Field("TransOutObject", &GGController::TransOutObject);
    f.Field("MyLoadScreen", &GGController::MyLoadScreen);
}
ENGINE_COMPONENT(GGController);

void GGController::Awake() {
    instance = this;
    // The cover stays until the pipeline is ready: at the first start that is
    // announced, on later menu loads it already is.
    engine::Ref<GGController> self(this);
    loadingListener_ = LoadingManager::loadingFinished.Add([self] {
        if (self) self->LoadSc();
    });
}

// The event belongs to LoadingManager and outlives this component, so the listener has to be taken
// off by the id kept in Awake.
void GGController::OnDestroy() { LoadingManager::loadingFinished.Remove(loadingListener_); }

void GGController::Start() {
    // These names are looked up in stars, which is filled from kRegions, so both must be spelled
    // alike. The list has to be complete before RefreshStars, which paints only the containers
    // found here.
    starContainers = {{"all", all_star_container}, {"europe", europe_star_container},
                      {"asia", asia_star_container}, {"africa", africa_star_container},
                      {"na", na_star_container},   {"sa", sa_star_container},
                      {"oceania", oceania_star_container}};
    RefreshStars();
    if (auto* gc = GameController::Instance(); gc && gc->IsDataReady()) LoadSc();
}

// RefreshStars passes the region first and the mode second, so "sa" and "x" read "comp_sa_x".
bool GGController::IsWorldCompleted(const std::string& mode, const std::string& subWorld) {
    return engine::PlayerPrefs::GetInt("comp_" + mode + "_" + subWorld, 0) == 1;
}

void GGController::RefreshStars() {
    for (const char* region : kRegions) {
        int count = 0;
        for (const auto& mode : subWorlds)
            if (IsWorldCompleted(region, mode)) ++count;
        stars[region] = count;
    }
    auto on = engine::Resources::Load<engine::Sprite>("_mainmenu/star-on");
    auto off = engine::Resources::Load<engine::Sprite>("_mainmenu/star-off");
    for (const auto& [region, container] : starContainers) {
        if (!container) continue;
        const int lit = stars[region];
        for (int i = 0; i < container->childCount(); ++i)
            if (auto* picture = container->GetChild(i)->GetComponent<engine::Image>())
                picture->SetSprite(i < lit ? on : off);
    }
}

// The cover goes at once: the loading screen above it fades out over the home
// screen, which takes taps from this frame on.
void GGController::LoadSc() {
    if (MyLoadScreen && MyLoadScreen->activeSelf()) MyLoadScreen->SetActive(false);
}

}  // namespace quiz
