#pragma once
// Planks mode: the question picture hides behind a grid of planks. The action
// button starts a moving sight and the second press shoots the plank under it;
// with aiming switched off in the settings the planks are tapped instead. Every
// shot is paid, a miss on a plank already gone too. Removed planks are kept in
// the question's record (openedPlanks) and stay gone when the question comes back.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/records.h"
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/gfx/sprite.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "play/reveal_mode.h"

namespace quiz {

class LevelFrontendController;

class PlanksManager : public engine::Component, public RevealMode {
public:
    static constexpr int kPlankLayer = 1;

    engine::Ref<engine::Button> aimButton;
    std::shared_ptr<engine::Sprite> buttonSprite;
    std::shared_ptr<engine::Prefab> puffTemplate, plankTemplate, aimTemplate;
    std::int32_t gridSize = 5;
    bool disableAiming = false;
    engine::Ref<engine::Image> taskImage;
    std::vector<engine::Ref<engine::GameObject>> planks;
    std::vector<std::int32_t> planksOppened;
    engine::Vec2 leftBounds{0, 0}, rightBounds{0, 0};
    engine::Ref<engine::GameObject> aimGo;
    bool isAiming = false;
    engine::Ref<engine::Button> action, actionIcon;
    engine::Ref<engine::BoxCollider2D> boundsBox;
    float sideX = 0, sideY = 0;
    engine::Ref<LevelFrontendController> frontendController;


    void Begin(PlaySession& session, const RevealParts& parts, const LevelInfo& data) override;
    // The action button: starts aiming, or shoots when aiming.
    void Press();
    void StartAiming();
    void Shoot();
    // Stops aiming without a shot (the back key).
    void CancelAiming();
    void HitPlank(std::int32_t i);
    bool PlankShown(std::int32_t i) const;
    // The back key while aiming puts the sight away; true when it did.
    bool CancelAimingIfAny();

    static void Describe(engine::Fields& f);

private:
    engine::Routine StartRoutine_();
    engine::Routine RemoveLater(engine::Ref<engine::GameObject> o, float seconds);
    void SetLooping(bool on);

    RevealParts parts_;
};

}  // namespace quiz
