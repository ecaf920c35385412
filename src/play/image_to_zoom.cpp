#include "play/image_to_zoom.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "play/level_state_controller.h"
#include "play/utils.h"
#include "presentation/zoom_image.h"

namespace quiz {

void ImageToZoom::Describe(engine::Fields& f) {
    f.Field("source", &ImageToZoom::source);
    f.Field("badge", &ImageToZoom::badge);
    f.Field("whilePaused", &ImageToZoom::whilePaused);
}

void ImageToZoom::ShowBadge(bool on) {
    if (badge && badge.get() != gameObject()) badge->SetActive(on);
}

void ImageToZoom::OnPointerDown(engine::PointerEventData&) { OpenZoom(); }

ZoomImage* ImageToZoom::OpenZoom() {
    if (!isActiveAndEnabled()) return nullptr;
    if (LevelStateController::isPaused && !whilePaused) return nullptr;
    engine::Image* picture = source ? source.get() : GetComponent<engine::Image>();
    // A picture the player cannot see (hidden behind a name card) stays hidden.
    if (!picture || !picture->sprite() || !picture->isActiveAndEnabled() || picture->color().a < 0.05f) return nullptr;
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
    zoom->Initialize(picture->sprite());
    // A white flag keeps its edge on the view as it does on the card.
    if (zoom->image && picture->outlineWidth() > 0) zoom->image->SetOutline(picture->outlineWidth() * 2, picture->outlineColor());
    return zoom;
}

ENGINE_COMPONENT(ImageToZoom);

}  // namespace quiz
