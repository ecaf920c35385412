/*
 * Builds canvas objects for screens made in code: a caller places an object with one of the box
 * builders, then adds a picture, text or button to it as components. Pictures and texts start out
 * ignoring presses, and making an object clickable turns presses on for its picture, so the
 * picture has to be painted first.
 */
#include "presentation/ui_boxes.h"

#include <algorithm>

#include "engine/assets/resources.h"
#include "engine/core/transform.h"
#include "engine/gfx/sprite.h"
#include "engine/services/translation.h"

namespace quiz::UiBoxes {

engine::GameObject* Box(engine::GameObject* parent, const std::string& name, engine::Vec2 anchorMin,
                        engine::Vec2 anchorMax, engine::Vec2 pivot, engine::Vec2 pos, engine::Vec2 size) {
    engine::GameObject* o = engine::GameObject::Create(name, parent, true);
    engine::RectTransform* rt = o->rectTransform();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return o;
}

engine::GameObject* Stretch(engine::GameObject* parent, const std::string& name, float inset) {
    // The anchors span the parent, so the size is relative to it: an inset of 10 gives -20 on both
    // axes, which the centred pivot splits into 10 on each side.
    return Box(parent, name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * inset, -2 * inset});
}

engine::GameObject* Row(engine::GameObject* parent, const std::string& name, float height) {
    return Box(parent, name, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, height});
}

engine::Image* Paint(engine::GameObject* o, engine::Color color, const char* sprite, bool sliced) {
    auto* image = o->AddComponent<engine::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(false);
    if (sprite) image->SetSprite(engine::Resources::Load<engine::Sprite>(sprite));
    if (sliced) image->SetType(engine::Image::Type::Sliced);
    return image;
}

engine::Text* Label(engine::GameObject* o, const std::string& text, int size, engine::Color color,
                    engine::TextAnchor align, bool bold) {
    auto* t = o->AddComponent<engine::Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetColor(color);
    t->SetAlignment(align);
    t->SetFontStyle(bold ? engine::FontStyle::Bold : engine::FontStyle::Normal);
    t->SetRaycastTarget(false);
    t->SetResizeTextForBestFit(true);
    // Best fit may shrink a text to two thirds of its size but not under 12: 30 goes down to 20,
    // while 15 would give 10 and stops at 12.
    t->SetResizeTextMinSize(std::max(12, size * 2 / 3));
    t->SetResizeTextMaxSize(size);
    return t;
}

engine::Button* Clickable(engine::GameObject* o) {
    auto* button = o->AddComponent<engine::Button>();
    if (auto* g = o->GetComponent<engine::Image>()) {
        g->SetRaycastTarget(true);
        button->SetTargetGraphic(g);
    }
    return button;
}

std::string Term(const std::string& id, const std::string& value) {
    std::string text = engine::Translation::Get(id);
    // Replaces the first "{0}" alone; a term without it comes back unchanged.
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
    return text;
}

}  // namespace quiz::UiBoxes
