/*
 * Puts the translated loading text on the cover at Start, for the first live instance only.
 */
#include "menus/first_loading_animation.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/services/translation.h"

namespace quiz {

void FirstLoadingAnimation::Describe(engine::Fields& f) { f.Field("LoadingText", &FirstLoadingAnimation::LoadingText); }
ENGINE_COMPONENT(FirstLoadingAnimation);

void FirstLoadingAnimation::Start() {
    if (instance && instance.get() != this) {
        // The early return leaves instance pointing at the first one and the duplicate's text
        // unset.
        engine::GameObject::Destroy(this);
        return;
    }
    instance = this;
    if (LoadingText) LoadingText->SetText(engine::Translation::Get("ui_loading"));
}

}  // namespace quiz
