#pragma once
#include <memory>

#include "engine/gfx/material.h"
#include "engine/gfx/texture.h"

namespace engine {

// A texture that can be drawn into and read back. Drawing is done on the CPU,
// so what is read back is exactly what was drawn, on every backend.
class RenderTexture {
public:
    RenderTexture(int width, int height);

    int width() const { return target_->width(); }
    int height() const { return target_->height(); }
    const std::shared_ptr<Texture>& texture() const { return target_; }

    void Clear(Color32 c);
    // Draws source stretched over the whole target, through material when given,
    // alpha-blended over what is there.
    void Blit(const Texture& source, const Material* material = nullptr);
    // Draws source into the destination pixel rect (origin bottom-left), alpha-blended.
    void Draw(const Texture& source, int x, int y, int width, int height);
    // A readable copy of what has been drawn.
    std::shared_ptr<Texture> ReadPixels() const { return target_->Copy(); }

private:
    std::shared_ptr<Texture> target_;
};

}  // namespace engine
