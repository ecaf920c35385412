#pragma once
// Country flags come in three heights (tools/import_flags.py):
// "flags/small/flag_<id>" 120 px, "flags/flag_<id>" 240 px and
// "flags/large/flag_<id>" 480 px high. A screen asks for the
// height it draws the flag at, in canvas units; the smallest picture that covers
// that height in window pixels is loaded, so a flag is never stretched on screen
// and small uses do not hold the large pictures in memory.
#include <memory>
#include <string>

#include "engine/core/async_op.h"

namespace engine {
class Sprite;
}

namespace quiz {

struct FlagSize {
    const char* folder;  // under "flags/", "" for the standard size
    int height;          // pixels
};
inline constexpr FlagSize kFlagSizes[] = {{"small/", 120}, {"", 240}, {"large/", 480}};

// The resource path of the flag for a height in window pixels.
std::string FlagPath(const std::string& country, float pixelsHigh);
// The flag for a height in canvas units (1080 x 1920 reference), scaled to the
// window; falls back to the other size when a picture is missing.
std::shared_ptr<engine::Sprite> LoadFlag(const std::string& country, float canvasUnitsHigh);
// The same picture read and decoded off the main thread; completes on a later frame.
engine::AsyncOp<std::shared_ptr<engine::Sprite>> LoadFlagAsync(const std::string& country, float canvasUnitsHigh);

}  // namespace quiz
