/*
 * Forwards an effect to the sound service, or stays silent without one.
 */
#include "menus/menu_sounds.h"

#include "menus/sounds_controller.h"

namespace quiz {

void MenuSound(const std::string& name, float volume) {
    if (auto* sounds = SoundsController::instance.get()) sounds->PlaySound(name, volume);
}

}  // namespace quiz
