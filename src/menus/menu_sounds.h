#pragma once
// Effects of the menu screens, through the sound service when it is up.
#include <string>

namespace quiz {

void MenuSound(const std::string& name, float volume = 1.f);

}  // namespace quiz
