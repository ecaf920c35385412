/*
 * Plays a clip by passing its name to the game's sound function, at start if playOnStart is set
 * and otherwise on request.
 */
#include "pairs/pairs_play_sound.h"

#include "core/sounds_controller.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"

namespace quiz {

void PairsPlaySound::Describe(engine::Fields& f) {
    f.Field("sound", &PairsPlaySound::sound);
    f.Field("soundSourceTag", &PairsPlaySound::soundSourceTag);
    f.Field("playOnStart", &PairsPlaySound::playOnStart);
}
ENGINE_COMPONENT(PairsPlaySound);

void PairsPlaySound::Start() {
    if (playOnStart) PlaySound(sound);
}

void PairsPlaySound::PlaySound(const std::shared_ptr<engine::AudioClip>& clip) {
    // The tag works only as a switch here: an empty one silences the component, any other text
    // lets the clip play.
    if (soundSourceTag.empty() || !clip) return;
    // Without the qualifier the name would find this member, which takes a clip and not a name.
    quiz::PlaySound(clip->name());
}

}  // namespace quiz
