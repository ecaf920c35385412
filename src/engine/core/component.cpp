/*
 * Connects a component to its owner, the object system and the routine scheduler. Enabling and
 * disabling go through ObjectSystem only when the component is awake on an active object;
 * otherwise just the flag changes. Routines are started under the component's address together
 * with a weak reference to its token.
 */
#include "engine/core/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <typeindex>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/object_system.h"

namespace engine {

// The component holds the only lasting reference to the token, so a routine's weak copy expires
// with it at the latest.
Component::Component() : routineToken_(std::make_shared<int>(0)) {}

Component::~Component() = default;

const char* Component::TypeName() const {
    if (const ComponentType* t = ComponentRegistry::Find(std::type_index(typeid(*this)))) return t->name.c_str();
    // Unregistered: the class name, kept for the life of the program.
    static std::map<std::type_index, std::string> names;
    // Map nodes stay put when others are added, so the returned pointer remains valid. The name is
    // worked out once per type.
    auto [it, added] = names.try_emplace(std::type_index(typeid(*this)));
    if (added) it->second = detail::ShortTypeName(typeid(*this));
    return it->second.c_str();
}

Transform& Component::transform() const { return owner_->transform(); }

RectTransform* Component::rectTransform() const { return owner_->rectTransform(); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && IsAlive() && owner_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (owner_) owner_->MarkLayoutDirty();
    // The flag is already stored by now, so a component that has not had Awake, or sits on an
    // inactive object, keeps the choice without being enabled or disabled here.
    if (!IsAlive() || !owner_ || !awoken_ || !owner_->activeInHierarchy()) return;
    if (enabled) {
        ObjectSystem::EnableComponent(this);
    } else {
        ObjectSystem::DisableComponent(this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // A dead or inactive owner would never resume it; drop it like the owner would.
    if (!IsAlive() || !owner_->activeInHierarchy() || !routineToken_) return {};
    return detail::RoutineScheduler::Main().Start(std::move(routine),
                                                  RoutineOwner{this, std::weak_ptr<void>(routineToken_)});
}

void Component::StopRoutine(RoutineHandle handle) {
    if (handle) detail::RoutineScheduler::Main().Stop(handle);
}

// Matches by owner address, the same pointer StartRoutine put in RoutineOwner.
void Component::StopAllRoutines() { detail::RoutineScheduler::Main().StopAll(this); }

}  // namespace engine
