#pragma once
#include <functional>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "engine/gfx/material.h"

namespace engine {

class Canvas;
class DrawList;
class Graphic;
class Sprite;

// Restyles what is drawn without touching the colours and sprites stored on the
// objects (a dark theme, say): every graphic asks it at draw time. Unset parts
// leave graphics as stored.
struct DrawStyle {
    std::function<Color(const Graphic& graphic, Color stored)> color;
    std::function<std::shared_ptr<Sprite>(const Graphic& graphic, const std::shared_ptr<Sprite>& stored)> sprite;
    // The colour the screen is cleared with (the letterbox bars).
    std::function<Color(Color stored)> background;

    static DrawStyle& Current();
};

// Something the canvas draws: a colour, a material, and whether it takes taps.
class Graphic : public Component {
public:
    unsigned UiRoles() const override { return kUiGraphic; }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    // The colour as drawn: the stored one through the current draw style.
    Color DrawColor() const {
        const auto& style = DrawStyle::Current().color;
        return style ? style(*this, color_) : color_;
    }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }
    const std::shared_ptr<Material>& material() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }

    // Multiplied into color by selectables' colour-tint transition.
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }

    // Appends the draw commands of this graphic, in world space; alpha is the
    // canvas-group alpha of the object.
    virtual void Draw(DrawList& out, float alpha) = 0;
    // Whether a world point hits it (inside its rect; images may refine).
    virtual bool Raycast(Vec2 world) const;

    Canvas* canvas() const;

    static void DescribeGraphic(Fields& f);

protected:
    // Marks the tree for the layout pass (a change to what the graphic asks the layout for).
    void LayoutChanged() const {
        if (GameObject* o = gameObject()) o->MarkLayoutDirty();
    }

    Color color_ = Color::White();
    Color tint_ = Color::White();
    bool raycastTarget_ = true;
    std::shared_ptr<Material> material_;
};

}  // namespace engine
