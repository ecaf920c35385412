#include "pairs/pairs_play_sound.h"

#include "core/sounds_controller.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_event.h"

namespace quiz {

void PairsPlaySound::Describe(engine::Fields& f) {
    f.Field("sound", &PairsPlaySound::sound);
    f.Field("soundSourceTag", &PairsPlaySound::soundSourceTag);
    f.Field("playOnStart", &PairsPlaySound::playOnStart);
}
ENGINE_COMPONENT(PairsPlaySound);

[[maybe_unused]] static const bool kPlaySoundActions = [] {
    engine::UIActions::Register<PairsPlaySound>(
        "PlaySoundCurrent", [](PairsPlaySound& c, const std::string&) { c.PlaySoundCurrent(); });
    return true;
}();

void PairsPlaySound::Start() {
    if (playOnStart) PlaySound(sound);
}

void PairsPlaySound::PlaySound(const std::shared_ptr<engine::AudioClip>& clip) {
    if (soundSourceTag.empty() || !clip) return;
    quiz::PlaySound(clip->name());
}

}  // namespace quiz
