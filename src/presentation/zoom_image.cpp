/*
 * Open views sit in one static list in the order they woke, so the last entry is the newest and
 * the first to close. Closing destroys the whole object, and OnDestroy then takes the entry out.
 */
#include "presentation/zoom_image.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/input.h"

namespace quiz {

void ZoomImage::Describe(engine::Fields& f) { f.Field("image", &ZoomImage::image); }

std::vector<engine::Ref<ZoomImage>>& ZoomImage::Open() {
    static std::vector<engine::Ref<ZoomImage>> open;
    // Every access drops references that have gone null, so callers see no empty entries at the
    // time of the call.
    std::erase_if(open, [](const engine::Ref<ZoomImage>& z) { return !z; });
    return open;
}

void ZoomImage::Awake() {
    // The template names its picture; a bare one shows the first image it has.
    if (!image) image = GetComponentInChildren<engine::Image>(true);
    Open().push_back(this);
}

void ZoomImage::OnDestroy() {
    auto& open = Open();
    std::erase_if(open, [this](const engine::Ref<ZoomImage>& z) { return z.get() == this; });
}

void ZoomImage::Update() {
    // Only the newest view answers back, one view per press.
    auto& open = Open();
    // The key is consumed last, so an older view leaves the press for the newest.
    if (!open.empty() && open.back().get() == this && engine::Input::ConsumeKeyDown("escape"))
        Close();
}

void ZoomImage::Initialize(std::shared_ptr<engine::Sprite> sprite) {
    if (image) image->SetSprite(std::move(sprite));
}

void ZoomImage::Close() {
    // A repeated close does nothing once the object is no longer alive.
    if (!gameObject()->IsAlive()) return;
    engine::GameObject::Destroy(gameObject());
}

bool ZoomImage::AnyOpen() {
    for (const auto& z : Open())
        if (z && z->gameObject()->IsAlive()) return true;
    return false;
}

bool ZoomImage::CloseTop() {
    auto& open = Open();
    // Walks from the newest back, passing over views still listed but no longer alive.
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if (*it && (*it)->gameObject()->IsAlive()) {
            (*it)->Close();
            return true;
        }
    return false;
}

ENGINE_COMPONENT(ZoomImage);

}  // namespace quiz
