#pragma once
// Resizes a texture in place, on the calling thread. The pictures it meets (a
// saved film mask, the pen) are scaled once per question; threads would save
// nothing measurable next to copying the pixels in and out.
#include "engine/gfx/texture.h"

namespace quiz {

class TextureScaler {
public:
    static void Point(engine::Texture& tex, int newWidth, int newHeight);
    static void Bilinear(engine::Texture& tex, int newWidth, int newHeight);
};

}  // namespace quiz
