#pragma once

namespace quiz {
// Shown in the information screen and logged at start-up.
inline constexpr const char* kGameVersion = "0.1.0";
const char* GameVersion();
}  // namespace quiz
