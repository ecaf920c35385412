/*
 * Keeps music from doubling up by letting a waking object stay only when it is not one of two with
 * its tag.
 */
#include "pairs/pairs_global_music.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"

namespace quiz {

void PairsGlobalMusic::Describe(engine::Fields& f) {
    f.Field("musicTag", &PairsGlobalMusic::musicTag);
    f.Field("instanceTime", &PairsGlobalMusic::instanceTime);
}
ENGINE_COMPONENT(PairsGlobalMusic);

void PairsGlobalMusic::Awake() {
    // The count includes this object if tagged.
    if (engine::GameObject::FindGameObjectsWithTag(musicTag).size() >= 2) {
        engine::GameObject::Destroy(gameObject());
        return;
    }
    engine::SceneManager::DontDestroyOnLoad(gameObject());
}

}  // namespace quiz
