#include "engine/gfx/sprite.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot,
                                       SpriteBorder border, float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    if (texture) s->name_ = texture->name();
    s->texture_ = std::move(texture);
    s->rect_ = rect;
    s->pivot_ = pivot;
    s->border_ = border;
    s->pixelsPerUnit_ = pixelsPerUnit;
    return s;
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, Vec2 pivot,
                                            SpriteBorder border) {
    const Rect r{0, 0, texture ? static_cast<float>(texture->width()) : 0.f,
                 texture ? static_cast<float>(texture->height()) : 0.f};
    return Create(std::move(texture), r, pivot, border);
}

}  // namespace engine
