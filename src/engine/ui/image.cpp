/*
 * Draws sprites and plain textures as world-space quads. Image::Draw settles the colour, the
 * sprite and its part of the texture, then shrinks the rect to keep the aspect if asked, and ends
 * in one of three ways: nine quads for a sliced sprite, a cut quad for a filled one, or a whole
 * quad with an optional outline. The rect and its uv are always cut together, so the picture is
 * not distorted by a fill. RawImage::Draw is the short form, with one quad and no sprite.
 */
#include "engine/ui/image.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/gfx/texture.h"
#include "engine/render/draw_list.h"

namespace engine {

ENGINE_ENUM(Image::Type, {{"Simple", Image::Type::Simple}, {"Sliced", Image::Type::Sliced}, {"Filled", Image::Type::Filled}});
ENGINE_ENUM(Image::FillMethod, {{"Horizontal", Image::FillMethod::Horizontal}, {"Vertical", Image::FillMethod::Vertical}});
ENGINE_ENUM(Image::FillOrigin, {{"Left", Image::FillOrigin::Left},
                                {"Right", Image::FillOrigin::Right},
                                {"Bottom", Image::FillOrigin::Bottom},
                                {"Top", Image::FillOrigin::Top}});

void Image::Describe(Fields& f) {
    DescribeGraphic(f);
    f.Field("sprite", &Image::sprite_);
    f.Field("imageType", &Image::type_);  // "type" names the component in prefabs
    f.Field("fillMethod", &Image::fillMethod_);
    f.Field("fillOrigin", &Image::fillOrigin_);
    f.Field("fillAmount", &Image::fillAmount_);
    f.Field("preserveAspect", &Image::preserveAspect_);
    f.Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier_);
    f.Field("outlineWidth", &Image::outlineWidth_);
    f.Field("outlineColor", &Image::outlineColor_);
}
ENGINE_COMPONENT(Image);

void RawImage::Describe(Fields& f) {
    DescribeGraphic(f);
    f.Field("texture", &RawImage::texture_);
}
ENGINE_COMPONENT(RawImage);

namespace {

// Opacity is a product too: a colour at 0.5 in a group at 0.5 draws at 0.25.
Color Modulate(Color c, Color tint, float alpha) {
    return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * alpha};
}

// A local-space quad into world corners.
void LocalQuad(const Affine2D& m, Rect r, Vec3 out[4]) {
    // The corners run bottom-left, top-left, top-right, bottom-right.
    out[0] = m.Apply({r.xMin(), r.yMin(), 0});
    out[1] = m.Apply({r.xMin(), r.yMax(), 0});
    out[2] = m.Apply({r.xMax(), r.yMax(), 0});
    out[3] = m.Apply({r.xMax(), r.yMin(), 0});
}

}  // namespace

Vec2 Image::NativeSize() const { return sprite_ ? sprite_->rect().size() : Vec2{0, 0}; }

void Image::SetNativeSize() {
    if (!sprite_) return;
    if (RectTransform* rt = gameObject()->rectTransform()) {
        // Axis 0 is the width and 1 the height.
        rt->SetSizeWithCurrentAnchors(0, sprite_->rect().width);
        rt->SetSizeWithCurrentAnchors(1, sprite_->rect().height);
    }
}

void Image::Draw(DrawList& out, float alpha) {
    RectTransform* rt = gameObject()->rectTransform();
    if (!rt) return;
    const Color col = Modulate(DrawColor(), tint_, alpha);
    const auto& spriteStyle = DrawStyle::Current().sprite;
    // The style's sprite is used for this draw only; sprite_ and NativeSize keep the stored one.
    const std::shared_ptr<Sprite> sprite = spriteStyle ? spriteStyle(*this, sprite_) : sprite_;
    if (col.a <= 0) return;
    Rect r = rt->rect();
    if (r.width <= 0 || r.height <= 0) return;
    const Affine2D m = rt->LocalToWorld();

    std::shared_ptr<Texture> tex;
    // Stays like this without a sprite, when the quad is drawn with a null texture.
    Rect uv{0, 0, 1, 1};
    if (sprite && sprite->texture()) {
        tex = sprite->texture();
        if (material_) tex = material_->Process(tex);
        const Rect sr = sprite->rect();
        // At least 1, so an empty texture cannot cause a division by zero.
        const float tw = static_cast<float>(std::max(1, sprite->texture()->width()));
        const float th = static_cast<float>(std::max(1, sprite->texture()->height()));
        // The sprite's pixel rect as fractions of its own texture, not of the processed one: a
        // sprite 64 wide at x 128 in a 256-wide texture starts at 0.5 and spans 0.25.
        uv = {sr.x / tw, sr.y / th, sr.width / tw, sr.height / th};
    }

    if (preserveAspect_ && sprite && type_ != Type::Sliced) {
        const Vec2 ns = sprite->rect().size();
        if (ns.x > 0 && ns.y > 0) {
            // The smaller ratio makes the sprite fit on both axes. A 100 × 50 sprite in a 200 ×
            // 200 rect gets min(2, 4) = 2, so it draws at 200 × 100, centred with 50 free below
            // and above.
            const float s = std::min(r.width / ns.x, r.height / ns.y);
            const Vec2 size = ns * s;
            r = {r.x + (r.width - size.x) * 0.5f, r.y + (r.height - size.y) * 0.5f, size.x, size.y};
        }
    }

    Vec3 q[4];
    // A sliced image whose sprite has no border falls through to the single quad below.
    if (type_ == Type::Sliced && sprite && !sprite->border().IsZero()) {
        const SpriteBorder b = sprite->border();
        const Rect sr = sprite->rect();
        // Corners keep their pixel size; when the rect is too small for both
        // borders of an axis they shrink together.
        float l = b.left / pixelsPerUnitMultiplier_, rr = b.right / pixelsPerUnitMultiplier_;
        float bo = b.bottom / pixelsPerUnitMultiplier_, t = b.top / pixelsPerUnitMultiplier_;
        // Borders of 30 and 30 in a width of 40 give k = 2/3, so each becomes 20 and the middle
        // column has no width left.
        if (l + rr > r.width && l + rr > 0) {
            const float k = r.width / (l + rr);
            l *= k;
            rr *= k;
        }
        if (bo + t > r.height && bo + t > 0) {
            const float k = r.height / (bo + t);
            bo *= k;
            t *= k;
        }
        const float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - rr, r.xMax()};
        const float ys[4] = {r.yMin(), r.yMin() + bo, r.yMax() - t, r.yMax()};
        const float tw = uv.width / sr.width, th = uv.height / sr.height;  // uv per sprite pixel
        // Taken from the full borders, not the shrunk ones, so a squeezed corner still shows all
        // of its art.
        const float us[4] = {uv.xMin(), uv.xMin() + b.left * tw, uv.xMax() - b.right * tw, uv.xMax()};
        const float vs[4] = {uv.yMin(), uv.yMin() + b.bottom * th, uv.yMax() - b.top * th, uv.yMax()};
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) {
                // Skips cells that a missing border or a small rect left empty.
                if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
                LocalQuad(m, Rect::MinMax(xs[i], ys[j], xs[i + 1], ys[j + 1]), q);
                out.Quad(tex, q, Rect::MinMax(us[i], vs[j], us[i + 1], vs[j + 1]), col);
            }
        }
        return;
    }

    if (type_ == Type::Filled) {
        if (fillAmount_ <= 0) return;
        const float a = fillAmount_;
        if (fillMethod_ == FillMethod::Horizontal) {
            const bool fromRight = fillOrigin_ == FillOrigin::Right;
            // Rect and uv lose the same share. At 0.25 from the right, a 200-wide rect keeps its
            // last 50 units and shows the last quarter of the sprite.
            const float w = r.width * a, uw = uv.width * a;
            r = fromRight ? Rect{r.xMax() - w, r.y, w, r.height} : Rect{r.x, r.y, w, r.height};
            uv = fromRight ? Rect{uv.xMax() - uw, uv.y, uw, uv.height} : Rect{uv.x, uv.y, uw, uv.height};
        } else {
            // Any origin but Top fills from the bottom, including Left and Right.
            const bool fromTop = fillOrigin_ == FillOrigin::Top;
            const float h = r.height * a, uh = uv.height * a;
            r = fromTop ? Rect{r.x, r.yMax() - h, r.width, h} : Rect{r.x, r.y, r.width, h};
            uv = fromTop ? Rect{uv.x, uv.yMax() - uh, uv.width, uh} : Rect{uv.x, uv.y, uv.width, uh};
        }
    }
    LocalQuad(m, r, q);
    out.Quad(tex, q, uv, col);
    if (outlineWidth_ > 0 && tex && type_ == Type::Simple) {
        // Built at the first outline and shared by all images; plain white lets the line colour
        // through unchanged.
        static const std::shared_ptr<Texture> white = [] {
            auto t = std::make_shared<Texture>(2, 2);
            t->Fill({255, 255, 255, 255});
            t->Apply();
            return t;
        }();
        // At most a quarter of the shorter side: a 40 × 100 image gets no more than 10.
        const float w = std::min(outlineWidth_, std::min(r.width, r.height) / 4);
        Color line = outlineColor_;
        // The outline fades together with the image and its groups.
        line.a *= col.a;
        // The side bars stop where the bottom and top bars begin, so a translucent line is not
        // blended twice at the corners.
        const Rect bars[4] = {Rect::MinMax(r.xMin(), r.yMin(), r.xMax(), r.yMin() + w),
                              Rect::MinMax(r.xMin(), r.yMax() - w, r.xMax(), r.yMax()),
                              Rect::MinMax(r.xMin(), r.yMin() + w, r.xMin() + w, r.yMax() - w),
                              Rect::MinMax(r.xMax() - w, r.yMin() + w, r.xMax(), r.yMax() - w)};
        for (const Rect& b : bars) {
            LocalQuad(m, b, q);
            out.Quad(white, q, Rect::MinMax(0, 0, 1, 1), line);
        }
    }
}

void RawImage::Draw(DrawList& out, float alpha) {
    RectTransform* rt = gameObject()->rectTransform();
    if (!rt) return;
    // Uses the stored colour directly, so the current draw style does not recolour raw images.
    const Color col = Modulate(color_, tint_, alpha);
    if (col.a <= 0) return;
    std::shared_ptr<Texture> tex = texture_;
    if (tex && material_) tex = material_->Process(tex);
    Vec3 q[4];
    LocalQuad(rt->LocalToWorld(), rt->rect(), q);
    out.Quad(tex, q, uvRect_, col);
}

}  // namespace engine
