#pragma once
// Pixel mode: the question picture is shown in coarse cells; each press of the
// level screen's action button buys one step towards a clear picture, played as
// a short coarsen-then-clear animation. Steps bought are kept in the question's
// record (openedPictures) and shown at once when the question comes back.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/records.h"
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/gfx/material.h"
#include "engine/gfx/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "play/reveal_mode.h"

namespace quiz {

class LevelFrontendController;

class PixelManager : public engine::Component, public RevealMode {
public:
    std::shared_ptr<engine::Sprite> buttonSprite;
    std::shared_ptr<engine::Material> pixelMaterial;
    std::int32_t pixelateFirst = 15, pixelateSecond = 20, pixelateThird = 25, finalImage = 50;
    float animationSpeed = 0.04f;
    std::int32_t openedPics = 0;
    std::array<std::int32_t, 4> arrayOfValues{15, 20, 25, 50};
    engine::Ref<engine::Image> taskImage;
    engine::Ref<engine::Button> action, actionIcon;
    engine::Ref<LevelFrontendController> frontendController;

    void Begin(PlaySession& session, const RevealParts& parts, const LevelInfo& data) override;
    void SetPixelGrid(std::int32_t g);
    std::int32_t CurrentGrid() const;
    bool IsAnimating() const { return animating_; }
    // The press handler of the action button.
    void Press();

    // Cells per side must grow from step to step; a value that does not is raised
    // to one more than the step before it (and logged), so a step always moves.
    static std::array<std::int32_t, 4> GrowingCounts(std::array<std::int32_t, 4> values);
    // One step's animation from a to b: the grid shown and the wait after it.
    struct Frame {
        std::int32_t grid;
        float wait;
    };
    static std::vector<Frame> StepFrames(std::int32_t a, std::int32_t b, float animationSpeed);

    static void Describe(engine::Fields& f);

private:
    engine::Routine StartRoutine_();
    engine::Routine Step(std::int32_t k);
    bool animating_ = false;
    RevealParts parts_;
};

}  // namespace quiz
