#pragma once
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/gfx/texture.h"

namespace engine {

// The 9-slice border of a sprite in texture pixels.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

// A region of a texture with a pivot and an optional 9-slice border.
class Sprite {
public:
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect,
                                          Vec2 pivot = {0.5f, 0.5f}, SpriteBorder border = {},
                                          float pixelsPerUnit = 100.f);
    // The whole texture.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture,
                                               Vec2 pivot = {0.5f, 0.5f}, SpriteBorder border = {});

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    const Rect& rect() const { return rect_; }  // pixels, origin bottom-left
    Vec2 pivot() const { return pivot_; }       // normalized
    const SpriteBorder& border() const { return border_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    void SetBorder(SpriteBorder b) { border_ = b; }
    void SetPivot(Vec2 p) { pivot_ = p; }

private:
    std::shared_ptr<Texture> texture_;
    Rect rect_{};
    Vec2 pivot_{0.5f, 0.5f};
    SpriteBorder border_{};
    float pixelsPerUnit_ = 100.f;
    std::string name_;
};

}  // namespace engine
