#pragma once
// Resizes a texture in place. Rows of the result are split into slices, one per
// processor core; the calling thread computes a slice itself and waits for the
// workers, so the texture is ready when the call returns.
#include "engine/gfx/texture.h"

namespace quiz {

class TextureScaler {
public:
    static void Point(engine::Texture& tex, int newWidth, int newHeight);
    static void Bilinear(engine::Texture& tex, int newWidth, int newHeight);

    // Threads used per call, the caller included. 0 (the default) means one per
    // core; 1 keeps all the work on the caller (benchmarks compare the two).
    static void SetThreadCount(int count);
    static int ThreadCount();
};

}  // namespace quiz
