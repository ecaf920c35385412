#include "content/levels_base.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"

namespace quiz {

ENGINE_COMPONENT(Levelsbase);

ContentTextLoader& Levelsbase::Loader() {
    static ContentTextLoader loader = CountryContent::ResourceLoader();
    return loader;
}

void Levelsbase::Start() {
    if (instance_ && instance_.get() != this) {
        engine::GameObject::Destroy(this);
        return;
    }
    instance_ = this;
    engine::SceneManager::DontDestroyOnLoad(gameObject());
    Prepare(Loader());
}

}  // namespace quiz
