#pragma once
// Effects of the game scene. Goes to the sound service once the menus bring it;
// until then the clips are played straight through the audio system (muted
// clips are still recorded, so tests can see what was played).
#include <string>

namespace quiz {

void PlayGameSound(const std::string& name, float volume = 1.f);

}  // namespace quiz
