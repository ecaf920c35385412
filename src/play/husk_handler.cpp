/*
 * Restarts the particle system on each enable and adds up frame time until its start lifetime is
 * reached, then hands the object to the ErasureManager on its parent, or simply deactivates it
 * when there is none.
 */
#include "play/husk_handler.h"

#include "engine/anim/particle_system.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "play/erasure_manager.h"

namespace quiz {

void HuskHandler::OnEnable() {
    age_ = 0;
    if (auto* ps = GetComponent<engine::ParticleSystem>()) {
        ps->Clear();
        ps->Play();
    }
}

void HuskHandler::Update() {
    age_ += engine::Time::deltaTime();
    const auto* ps = GetComponent<engine::ParticleSystem>();
    // Without a particle system the lifetime is 0, so the first update retires the flake.
    const float life = ps ? ps->main.startLifetime : 0.f;
    if (age_ < life) return;
    // Flakes fly as children of the film mode that made them.
    engine::GameObject* parent = gameObject()->parent();
    if (auto* manager = parent ? parent->GetComponent<ErasureManager>() : nullptr)
        manager->ReturnToPool(gameObject());
    else
        gameObject()->SetActive(false);
}

ENGINE_COMPONENT(HuskHandler);

}  // namespace quiz
