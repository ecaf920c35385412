/*
 * Replays the flake's particles on each enabling and returns the object to the pool when their
 * time is up.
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
    // Without a particle system the life is 0, so the first Update returns it.
    const float life = ps ? ps->main.startLifetime : 0.f;
    if (age_ >= life) ErasureManager::ReturnToPool(gameObject());
}

ENGINE_COMPONENT(HuskHandler);

}  // namespace quiz
