/*
 * Puts the UI focus on selectedButton whenever the component is enabled and, with forceSelect,
 * checks in every update whether it has to be put back.
 */
#include "pairs/pairs_select_button.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/event_system.h"

namespace quiz {

void PairsSelectButton::Describe(engine::Fields& f) {
    f.Field("selectedButton", &PairsSelectButton::selectedButton);
    f.Field("forceSelect", &PairsSelectButton::forceSelect);
}
ENGINE_COMPONENT(PairsSelectButton);

void PairsSelectButton::OnEnable() {
    if (selectedButton) engine::EventSystem::SetSelectedGameObject(selectedButton.get());
}

void PairsSelectButton::Update() {
    if (!forceSelect || !selectedButton) return;
    engine::GameObject* current = engine::EventSystem::currentSelectedGameObject();
    // A destroyed or hidden object counts as no focus. A live, visible one keeps it, even if it
    // belongs to another screen.
    if (!current || !current->IsAlive() || !current->activeInHierarchy())
        engine::EventSystem::SetSelectedGameObject(selectedButton.get());
}

}  // namespace quiz
