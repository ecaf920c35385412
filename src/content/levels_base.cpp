#include "content/levels_base.h"

#include "core/component_registry.h"
#include "core/game_object.h"
#include "core/scene_manager.h"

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
