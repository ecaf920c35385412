/*
 * Passes the held state to the animator beside it, and does nothing where none is found.
 */
#include "presentation/button_anim.h"

#include "engine/anim/animator.h"
#include "engine/core/component_registry.h"

namespace quiz {

void ButtonAnim::Set(bool pressed) {
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetBool(kFlag, pressed);
}

ENGINE_COMPONENT(ButtonAnim);

}  // namespace quiz
