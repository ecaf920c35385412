/*
 * Fits widths by counting characters rather than measuring glyphs. Awake fills in the references
 * left unset, then Start goes through Refresh, which launches a routine that sizes once and
 * compares the text every frame. Each change resizes at once and restarts the quiet time.
 */
#include "presentation/resize_image_to_text.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace quiz {

namespace {

// Characters, not bytes: "Привет" is six wide like "Hello!".
int CharacterCount(const std::string& text) {
    int n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx; skipping them counts each character once,
    // at its lead byte.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Summed frame times drift (12 × 1/60 is a hair under 0.2).
constexpr float kTimerTolerance = 1e-4f;

}  // namespace

void ResizeImageToText::Describe(engine::Fields& f) {
    f.Field("charWidth", &ResizeImageToText::charWidth);
    f.Field("padding", &ResizeImageToText::padding);
    f.Field("stableDuration", &ResizeImageToText::stableDuration);
    f.Field("targetImage", &ResizeImageToText::targetImage);
    f.Field("childText", &ResizeImageToText::childText);
    f.Field("imageRect", &ResizeImageToText::imageRect);
}

void ResizeImageToText::Awake() {
    if (!targetImage) targetImage = GetComponent<engine::Image>();
    // Needs targetImage resolved first, since the rect defaults to that image's own object.
    if (!imageRect && targetImage) imageRect = targetImage->gameObject();
    if (!childText) childText = GetComponentInChildren<engine::Text>(true);
}

void ResizeImageToText::Start() { Refresh(); }

void ResizeImageToText::Refresh() {
    // Stopping the old routine first keeps two from polling at once. The flag is cleared here
    // because a stopped routine never reaches its own reset.
    StopRoutine(routine_);
    monitoring_ = false;
    routine_ = StartRoutine(MonitorTextChanges());
}

// With the defaults, five characters give 25 * 5 + 40 = 165 for the text and 185 for the image.
void ResizeImageToText::UpdateSizes() {
    auto* image = imageRect ? imageRect->rectTransform() : nullptr;
    if (!childText || !image) return;
    const float textWidth =
        charWidth * static_cast<float>(CharacterCount(childText->text())) + padding;
    image->SetSizeWithCurrentAnchors(0, textWidth + 20);
    if (auto* own = childText->rectTransform()) own->SetSizeWithCurrentAnchors(0, textWidth);
}

engine::Routine ResizeImageToText::MonitorTextChanges() {
    if (!childText || !imageRect) co_return;
    monitoring_ = true;
    std::string seen = childText->text();
    float timer = 0;
    UpdateSizes();
    for (;;) {
        co_await engine::NextFrame();
        // Either object may have gone during the wait, so both are checked again before use.
        if (!childText || !imageRect) break;
        if (childText->text() != seen) {
            seen = childText->text();
            timer = 0;
            UpdateSizes();
            continue;
        }
        timer += engine::Time::deltaTime();
        if (timer + kTimerTolerance >= stableDuration) break;
    }
    monitoring_ = false;
}

ENGINE_COMPONENT(ResizeImageToText);

}  // namespace quiz
