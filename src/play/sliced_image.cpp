/*
 * On waking, switches the Image beside it to sliced drawing and hands it the configured
 * pixels-per-unit multiplier; without an Image it does nothing.
 */
#include "play/sliced_image.h"

#include "engine/core/component_registry.h"
#include "engine/ui/image.h"

namespace quiz {

void SlicedImage::Awake() {
    if (auto* img = GetComponent<engine::Image>()) {
        img->SetType(engine::Image::Type::Sliced);
        img->SetPixelsPerUnitMultiplier(pixelsPerUnit);
    }
}

void SlicedImage::Describe(engine::Fields& f) {
    f.Field("pixelsPerUnit", &SlicedImage::pixelsPerUnit);
}

ENGINE_COMPONENT(SlicedImage);

}  // namespace quiz
