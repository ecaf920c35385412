#include "play/image_to_zoom.h"

#include <algorithm>
#include <string_view>

#include "content/flag_sprites.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/texture.h"
#include "play/level_state_controller.h"
#include "play/utils.h"
#include "presentation/zoom_image.h"
#include "play/play_session.h"

namespace quiz {

void ImageToZoom::Describe(engine::Fields& f) {
    f.Field("source", &ImageToZoom::source);
    f.Field("badge", &ImageToZoom::badge);
    f.Field("whilePaused", &ImageToZoom::whilePaused);
}

void ImageToZoom::ShowBadge(bool on) {
    if (badge && badge.get() != gameObject()) badge->SetActive(on);
}

namespace {

// A flag drawn small on a card comes from a small picture; the full-screen view
// loads the same flag at the size it shows it.
std::shared_ptr<engine::Sprite> SharpestCopy(std::shared_ptr<engine::Sprite> shown,
                                             const engine::Image* view) {
    constexpr std::string_view kFlag = "flag_";
    const std::string& name = shown->name();
    auto* rect = view ? view->rectTransform() : nullptr;
    if (!rect || name.rfind(kFlag, 0) != 0 || !shown->texture() || shown->texture()->width() <= 0)
        return shown;
    const engine::Vec2 room = rect->rect().size();
    const float aspect = static_cast<float>(shown->texture()->width()) /
                         static_cast<float>(shown->texture()->height());
    const float high = std::min(room.y, aspect > 0 ? room.x / aspect : room.y);
    auto sharp = LoadFlag(name.substr(kFlag.size()), high);
    return sharp ? sharp : shown;
}

}  // namespace

void ImageToZoom::OnPointerDown(engine::PointerEventData&) { OpenZoom(); }

ZoomImage* ImageToZoom::OpenZoom() {
    if (!isActiveAndEnabled()) return nullptr;
    if (PlaySession::Of(*gameObject()).question.isPaused && !whilePaused) return nullptr;
    engine::Image* picture = source ? source.get() : GetComponent<engine::Image>();
    // A picture the player cannot see (hidden behind a name card) stays hidden.
    if (!picture || !picture->sprite() || !picture->isActiveAndEnabled() ||
        picture->color().a < 0.05f)
        return nullptr;
    // One view at a time: a press that reaches a picture while one is open
    // (it cannot, the view covers the screen) opens nothing more.
    if (ZoomImage::AnyOpen()) return nullptr;
    auto prefab = Utils::CreateFromTemplate(ZoomImage::kTemplate);
    engine::GameObject* root = Utils::getRootTransform();
    if (!prefab || !root) {
        engine::Log::Warning("ZoomImage template not found");
        return nullptr;
    }
    engine::GameObject* view = prefab->Instantiate(root);
    auto* zoom = view ? view->GetComponent<ZoomImage>() : nullptr;
    if (!zoom) return nullptr;
    zoom->Initialize(SharpestCopy(picture->sprite(), zoom->image.get()));
    // A white flag keeps its edge on the view as it does on the card.
    if (zoom->image && picture->outlineWidth() > 0)
        zoom->image->SetOutline(picture->outlineWidth() * 2, picture->outlineColor());
    return zoom;
}

ENGINE_COMPONENT(ImageToZoom);

}  // namespace quiz
