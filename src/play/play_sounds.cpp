/*
 * Plays a named effect through the live sound service, or else loads the clip of that name from
 * "sounds/" and plays it once; if no clip loads, nothing is played and nothing is reported.
 */
#include "play/play_sounds.h"

#if __has_include("menus/sounds_controller.h")
#include "menus/sounds_controller.h"
#define QUIZ_HAS_SOUNDS_CONTROLLER 1
#endif

#include "engine/assets/resources.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"

namespace quiz {

void PlayGameSound(const std::string& name, float volume) {
#ifdef QUIZ_HAS_SOUNDS_CONTROLLER
    if (auto* sounds = SoundsController::instance.get()) {
        sounds->PlaySound(name, volume);
        return;
    }
#endif
    if (auto clip = engine::Resources::Load<engine::AudioClip>("sounds/" + name))
        engine::AudioSystem::PlayOneShot(clip, volume);
}

}  // namespace quiz
