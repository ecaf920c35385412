/*
 * Works out the group state that applies to an object by walking its ancestors on each call.
 * Nothing is cached, so a changed group counts from the next Resolve.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"

namespace engine {

void CanvasGroup::Describe(Fields& f) {
    f.Field("alpha", &CanvasGroup::alpha_);
    f.Field("interactable", &CanvasGroup::interactable_);
    f.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts_);
    f.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups_);
}
ENGINE_COMPONENT(CanvasGroup);

CanvasGroup::State CanvasGroup::Resolve(const GameObject* object) {
    State s;
    for (const GameObject* o = object; o; o = o->parent()) {
        bool stop = false;
        for (Component* c : o->components()) {
            auto* g = dynamic_cast<CanvasGroup*>(c);
            // A disabled group is skipped whole, so its ignoreParentGroups cannot end the walk
            // either.
            if (!g || !g->IsAlive() || !g->enabled()) continue;
            s.alpha *= g->alpha_;
            s.interactable = s.interactable && g->interactable_;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts_;
            stop = stop || g->ignoreParentGroups_;
        }
        // Tested after the inner loop, so other groups on the same object still count.
        if (stop) break;
    }
    return s;
}

}  // namespace engine
