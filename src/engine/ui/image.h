#pragma once
#include <memory>

#include "engine/gfx/sprite.h"
#include "engine/ui/graphic.h"

namespace engine {

// A sprite in a rect: stretched (Simple), 9-sliced with the sprite's border
// (Sliced: corners keep their size), or cut to fillAmount (Filled, for bars).
// Without a sprite it draws a plain rectangle of its colour.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical };
    enum class FillOrigin { Left, Right, Bottom, Top };  // Left/Right for horizontal, Bottom/Top for vertical

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> s) {
        // The layout asks for the sprite's size.
        if (s == sprite_) return;
        const bool resized = !s || !sprite_ || !(s->rect() == sprite_->rect());
        sprite_ = std::move(s);
        if (resized) LayoutChanged();
    }
    Type type() const { return type_; }
    void SetType(Type t) { type_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    FillOrigin fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(FillOrigin o) { fillOrigin_ = o; }
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float v) { fillAmount_ = Clamp01(v); }
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool v) { preserveAspect_ = v; }
    // Multiplies the sprite border for sliced images (bigger corners on a small image).
    float pixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
    void SetPixelsPerUnitMultiplier(float v) { pixelsPerUnitMultiplier_ = v > 0.01f ? v : 0.01f; }

    // A thin line around what the image draws (inside its preserved-aspect rect),
    // so a picture with white edges keeps its shape on a white background.
    float outlineWidth() const { return outlineWidth_; }
    Color outlineColor() const { return outlineColor_; }
    void SetOutline(float width, Color color) {
        outlineWidth_ = width;
        outlineColor_ = color;
    }

    // The sprite's pixel size (its rect), or zero without a sprite.
    Vec2 NativeSize() const;
    void SetNativeSize();

    void Draw(DrawList& out, float alpha) override;
    std::string DebugText() const override { return {}; }

    static void Describe(Fields& f);

private:
    std::shared_ptr<Sprite> sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    FillOrigin fillOrigin_ = FillOrigin::Left;
    float fillAmount_ = 1;
    bool preserveAspect_ = false;
    float pixelsPerUnitMultiplier_ = 1;
    float outlineWidth_ = 0;
    Color outlineColor_{0.54f, 0.58f, 0.65f, 1};
};

// A texture shown as it is (pictures made at run time, render textures).
class RawImage : public Graphic {
public:
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture> t) { texture_ = std::move(t); }
    Rect uvRect() const { return uvRect_; }
    void SetUvRect(Rect r) { uvRect_ = r; }
    void Draw(DrawList& out, float alpha) override;
    static void Describe(Fields& f);

private:
    std::shared_ptr<Texture> texture_;
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace engine
