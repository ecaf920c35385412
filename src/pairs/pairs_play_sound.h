#pragma once
// A clip of its own for a button or card, played on the object tagged "Sound".
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace quiz {

class PairsPlaySound : public engine::Component {
  public:
    std::shared_ptr<engine::AudioClip> sound;
    std::string soundSourceTag = "Sound";
    bool playOnStart = true;

    void Start() override;
    void PlaySound(const std::shared_ptr<engine::AudioClip>& clip);
    void PlaySoundCurrent() { PlaySound(sound); }

    static void Describe(engine::Fields& f);
};

}  // namespace quiz
