/*
 * Shows the question picture through a pixelating material and sells it step by step in finer
 * grids. Begin settles the four cell counts, restores the step already reached and hands the
 * action button to Press. Press turns away clicks that cannot buy anything and starts Step, which
 * animates to the next count, advances openedPics and then calls the pay callback. openedPics is
 * the index into arrayOfValues, so four counts make three steps to buy, and animating_ keeps a
 * second step from starting during the first.
 */
#include "play/pixel_manager.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/game_controller.h"
#include "core/sounds_controller.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "play/level_frontend_controller.h"
#include "play/level_state_controller.h"
#include "play/reveal_picture.h"
#include "play/utils.h"
#include "play/education.h"
#include "play/play_session.h"

namespace quiz {

// Each value is compared with its already corrected predecessor, so one high value can push up
// several after it: {30, 20, 25, 50} becomes {30, 31, 32, 50}.
std::array<std::int32_t, 4> PixelManager::GrowingCounts(std::array<std::int32_t, 4> v) {
    if (v[0] < 1) {
        engine::Log::Warning("Pixel steps: the first cell count " + std::to_string(v[0]) + " is raised to 1");
        v[0] = 1;
    }
    for (std::size_t i = 1; i < v.size(); ++i) {
        if (v[i] > v[i - 1]) continue;
        engine::Log::Warning("Pixel steps must grow: step " + std::to_string(i) + " has " + std::to_string(v[i]) +
                             " cells after " + std::to_string(v[i - 1]) + "; using " + std::to_string(v[i - 1] + 1));
        v[i] = v[i - 1] + 1;
    }
    return v;
}

// For a = 15, b = 20 and speed 0.04 the span is 5 and the delay 0.04 / 0.2 / 5 = 0.04. The grid
// falls from 14 to 6 in nine frames, then climbs from 7 to 20 in fourteen. The last frame lands on
// b only when b is above a, which GrowingCounts ensures. A small a gives grids below 1, which
// SetPixelGrid raises to 1.
std::vector<PixelManager::Frame> PixelManager::StepFrames(std::int32_t a, std::int32_t b, float speed) {
    std::vector<Frame> out;
    // At least 1, so equal counts do not divide by zero.
    const std::int32_t span = std::max(1, std::abs(a - b));
    const float delay = speed / 0.2f / static_cast<float>(span);
    // First coarser by nine cells, then up to the new count.
    for (std::int32_t i = 1; i <= 9; ++i) out.push_back({a - i, i < 9 ? speed : delay});
    for (std::int32_t i = 1; i < span + 10; ++i) out.push_back({a + i - 9, delay});
    return out;
}

void PixelManager::Begin(PlaySession&, const RevealParts& parts, const LevelInfo& data) {
    parts_ = parts;
    parts.ShowAction(parts.screen ? parts.screen->pixelateBtn : nullptr);
    auto* gc = GameController::Instance();
    // Until the settings are ready, the component's own field values stay in force. The speed
    // setting is in hundredths: 4 becomes 0.04 seconds.
    if (gc && gc->IsSettingsReady()) {
        pixelateFirst = gc->PixelateFirst();
        pixelateSecond = gc->PixelateSecond();
        pixelateThird = gc->PixelateThird();
        finalImage = gc->FinalImage();
        animationSpeed = gc->AnimationSpeed() / 100.f;
    }
    // Written as a negation so that NaN, which fails every comparison, also becomes 0.
    if (!(animationSpeed >= 0)) animationSpeed = 0;
    arrayOfValues = GrowingCounts({pixelateFirst, pixelateSecond, pixelateThird, finalImage});
    // A record from elsewhere may hold more steps than there are.
    openedPics = std::clamp<std::int32_t>(data.openedPictures, 0, static_cast<std::int32_t>(arrayOfValues.size()) - 1);
    frontendController = parts.screen;
    action = parts.action;
    actionIcon = parts.actionIcon;
    // A picture set on the component goes before the one from the level screen, and an Image on
    // this same object is the last resort.
    if (!taskImage) taskImage = parts.picture;
    if (!taskImage) taskImage = GetComponent<engine::Image>();
    if (!pixelMaterial) pixelMaterial = std::make_shared<engine::Material>(engine::MaterialEffect::Pixelate, "Pixelate");
    if (taskImage) taskImage->SetMaterial(pixelMaterial);
    SetPixelGrid(arrayOfValues[static_cast<std::size_t>(openedPics)]);
    RevealPicture::TakeOverAction(action.get(), parts.actionPrice, PlaySession::Of(*gameObject()).question.GetHintPrice(Hint::pixelate),
                                  this, &PixelManager::Press);
    StartRoutine(StartRoutine_());
}

void PixelManager::SetPixelGrid(std::int32_t g) {
    if (!pixelMaterial) return;
    const float cells = static_cast<float>(std::max(1, g));
    pixelMaterial->SetFloat("_PixelCountU", cells);
    pixelMaterial->SetFloat("_PixelCountV", cells);
}

// Reading one axis is enough, since SetPixelGrid writes the same count to both.
std::int32_t PixelManager::CurrentGrid() const {
    return pixelMaterial ? static_cast<std::int32_t>(pixelMaterial->GetFloat("_PixelCountU")) : 0;
}

engine::Routine PixelManager::StartRoutine_() {
    // With openedPics at 3 the clearest grid is already shown and there is no step left to sell.
    if (openedPics + 1 >= static_cast<std::int32_t>(arrayOfValues.size()))
        if (action) action->SetInteractable(false);
    co_await engine::WaitUntil([self = engine::Ref<PixelManager>(this)] {
        auto* screen = self ? self->frontendController.get() : nullptr;
        // A screen that is gone also ends the wait, which would otherwise go on for good.
        return !screen || screen->IsImageReady();
    });
    if (actionIcon)
        Education::TryToEducate(LocalizationItemType::education_pixelate_button, actionIcon->gameObject());
}

void PixelManager::Press() {
    if (RevealPicture::BetGuardHolds(PlaySession::Of(*gameObject())) || animating_) return;
    if (frontendController && !frontendController->IsImageReady()) return;
    if (openedPics + 1 >= static_cast<std::int32_t>(arrayOfValues.size())) return;
    StartRoutine(Step(openedPics));
}

engine::Routine PixelManager::Step(std::int32_t k) {
    // The coins are checked before anything changes, so a refused press leaves the picture and the
    // button as they were. The payment itself comes after the animation.
    if (!Utils::EnoughCoinsForHint(Hint::pixelate)) co_return;
    animating_ = true;
    PlaySound("pixelate");
    const std::int32_t a = arrayOfValues[static_cast<std::size_t>(k)];
    // Press lets k reach 2 at most, so k + 1 stays inside the array.
    const std::int32_t b = arrayOfValues[static_cast<std::size_t>(k) + 1];
    if (action) action->SetInteractable(false);
    co_await engine::WaitForSeconds(animationSpeed);
    for (const Frame& f : StepFrames(a, b, animationSpeed)) {
        SetPixelGrid(f.grid);
        co_await engine::WaitForSeconds(f.wait);
    }
    // openedPics has not moved yet, so the test looks two ahead: k = 2 has just shown index 3, and
    // the button stays disabled.
    const bool last = k + 2 >= static_cast<std::int32_t>(arrayOfValues.size());
    if (action && !last) action->SetInteractable(true);
    // The step is counted and the animation flag cleared before paying, so the pay callback finds
    // the new state.
    ++openedPics;
    animating_ = false;
    if (parts_.pay) parts_.pay({.hint = Hint::pixelate});
}

void PixelManager::Describe(engine::Fields& f) {
    f.Field("buttonSprite", &PixelManager::buttonSprite);
    f.Field("pixelateFirst", &PixelManager::pixelateFirst);
    f.Field("pixelateSecond", &PixelManager::pixelateSecond);
    f.Field("pixelateThird", &PixelManager::pixelateThird);
    f.Field("finalImage", &PixelManager::finalImage);
    f.Field("animationSpeed", &PixelManager::animationSpeed);
    f.Field("taskImage", &PixelManager::taskImage);
}

ENGINE_COMPONENT(PixelManager);
QUIZ_REVEAL_MODE(GameMode::Pixel, PixelManager);

}  // namespace quiz
