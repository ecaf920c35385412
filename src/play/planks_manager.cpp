/*
 * Hides the question picture under a square grid of planks and uncovers it one paid attempt at a
 * time. Begin builds the grid, hides the planks already opened and starts a routine that waits for
 * the picture and then measures the area the sight may cover. With aiming on, Press alternates
 * between StartAiming and Shoot, and Shoot passes the plank under the sight to HitPlank; with
 * aiming off, the planks' own buttons call HitPlank. Both ways share planksOppened, which HitPlank
 * extends and hands to the pay callback.
 */
#include "play/planks_manager.h"

#include <algorithm>

#include "core/game_controller.h"
#include "core/sounds_controller.h"
#include "core/ui_utils.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "play/aim.h"
#include "play/level_frontend_controller.h"
#include "play/level_state_controller.h"
#include "play/reveal_picture.h"
#include "play/utils.h"
#include "play/education.h"
#include "play/play_session.h"

namespace quiz {

namespace {
// Planks per side at most: 12 already means 144 instantiated objects, each with its own collider.
constexpr std::int32_t kMaxGrid = 12;
}  // namespace

void PlanksManager::Begin(PlaySession& session, const RevealParts& parts, const LevelInfo& data) {
    parts_ = parts;
    session.parts.planks = this;
    puffTemplate = UiUtils::CreateFromTemplate("Puff");
    plankTemplate = UiUtils::CreateFromTemplate("Plank");
    aimTemplate = UiUtils::CreateFromTemplate("Aim");
    // Until the settings are ready, the component's own gridSize and disableAiming stay in force.
    if (auto* gc = GameController::Instance(); gc && gc->IsSettingsReady()) {
        disableAiming = gc->DisableAiming();
        gridSize = gc->GridSize();
    }
    // Clamped before use because the cell size is divided by gridSize: 0 becomes 1, 20 becomes 12.
    if (gridSize < 1 || gridSize > kMaxGrid) {
        engine::Log::Warning("Planks grid size " + std::to_string(gridSize) + " is out of range; using " +
                             std::to_string(std::clamp(gridSize, 1, kMaxGrid)));
        gridSize = std::clamp(gridSize, 1, kMaxGrid);
    }
    frontendController = parts.screen;
    action = parts.action;
    actionIcon = parts.actionIcon;
    // An image already set on the component wins, then the picture from parts, then an Image on
    // this very object.
    if (!taskImage) taskImage = parts.picture;
    if (!disableAiming) parts.ShowAction(parts.screen ? parts.screen->aimBtn : nullptr);
    if (!taskImage) taskImage = GetComponent<engine::Image>();
    if (!disableAiming)
        RevealPicture::TakeOverAction(action.get(), parts.actionPrice, PlaySession::Of(*gameObject()).question.GetHintPrice(Hint::plank),
                                      this, &PlanksManager::Press);
    if (!taskImage || !plankTemplate) {
        engine::Log::Error("Planks mode: no picture or no \"Plank\" template");
        return;
    }

    // The planks cover what the picture shows, not the empty sides of its rect.
    engine::GameObject* cover = RevealPicture::Overlay(*taskImage, "Planks");
    // StartRoutine_ reads this collider's bounds to limit the sight, so it has to follow the
    // overlay's rect.
    boundsBox = cover->GetComponent<engine::BoxCollider2D>();
    if (!boundsBox) boundsBox = cover->AddComponent<engine::BoxCollider2D>();
    boundsBox->autoSizeToRect = true;
    const engine::Vec2 side = cover->rectTransform()->sizeDelta();
    sideX = side.x;
    sideY = side.y;
    // A 500 by 300 overlay with gridSize 5 gives cells of 100 by 60.
    const engine::Vec2 cell{sideX / static_cast<float>(gridSize), sideY / static_cast<float>(gridSize)};
    planks.clear();
    for (std::int32_t i = 0; i < gridSize * gridSize; ++i) {
        engine::GameObject* p = plankTemplate->Instantiate(cover);
        if (!p) continue;
        p->SetName("Plank" + std::to_string(i));
        p->SetLayer(kPlankLayer);
        // Indices run row by row from the top left: with gridSize 5, plank 7 is row 1, column 2.
        const std::int32_t row = i / gridSize, col = i % gridSize;
        if (auto* rt = p->rectTransform()) {
            // Anchored to the top left corner, where y grows upwards, hence the negative row
            // offset. With 100 by 60 cells plank 7 is centred at (250, -90).
            rt->SetAnchors({0, 1}, {0, 1});
            rt->SetPivot({0.5f, 0.5f});
            // A little larger than the cell, so no corner of the picture peeks
            // between the planks' rounded ends.
            rt->SetSizeDelta(cell * 1.12f);
            rt->SetAnchoredPosition({cell.x * (static_cast<float>(col) + 0.5f), -cell.y * (static_cast<float>(row) + 0.5f)});
        }
        auto* box = p->GetComponent<engine::BoxCollider2D>();
        if (!box) box = p->AddComponent<engine::BoxCollider2D>();
        // Automatic sizing is off so that the size set here holds. The 5 extra units make
        // neighbouring boxes overlap, so a shot on a seam still finds a plank.
        box->autoSizeToRect = false;
        box->size = cell + engine::Vec2{5, 5};
        box->offset = {0, 0};
        auto* image = p->GetComponent<engine::Image>();
        auto* button = p->GetComponent<engine::Button>();
        if (button) {
            // Drops listeners that came with the template, so a tap leads only to HitPlank; i is
            // captured by value because the loop moves on.
            button->onClick.RemoveAllListeners();
            engine::OnClick(button, this, [i](PlanksManager& m) { m.HitPlank(i); });
        }
        if (!disableAiming) {
            // Only the sight removes planks.
            if (image) image->SetRaycastTarget(false);
            if (button) button->SetInteractable(false);
        }
        planks.push_back(p);
    }

    // Replays the stored indices, skipping repeats and those outside this grid, such as 30 when
    // there are 25 planks. Only the Image is switched off: the object and its collider stay, so a
    // later shot there still reaches HitPlank and counts as a miss.
    planksOppened.clear();
    for (std::int32_t i : data.openedPlanks) {
        if (i < 0 || i >= static_cast<std::int32_t>(planks.size())) continue;
        if (std::find(planksOppened.begin(), planksOppened.end(), i) != planksOppened.end()) continue;
        if (auto* image = planks[static_cast<std::size_t>(i)] ? planks[static_cast<std::size_t>(i)]->GetComponent<engine::Image>() : nullptr)
            image->SetEnabled(false);
        planksOppened.push_back(i);
    }
    StartRoutine(StartRoutine_());
}

engine::Routine PlanksManager::StartRoutine_() {
    // The condition holds a Ref instead of this, so the wait also ends when the component is gone
    // or there is no screen.
    co_await engine::WaitUntil([self = engine::Ref<PlanksManager>(this)] {
        auto* screen = self ? self->frontendController.get() : nullptr;
        return !screen || screen->IsImageReady();
    });
    if (boundsBox) {
        const engine::Rect b = boundsBox->bounds();
        // Pulled in by 0.05 on each side, so the sight's range stays just inside the picture: an
        // edge from -2 to 2 becomes -1.95 to 1.95.
        leftBounds = engine::Vec2{b.xMin(), b.yMin()} + engine::Vec2{0.05f, 0.05f};
        rightBounds = engine::Vec2{b.xMax(), b.yMax()} - engine::Vec2{0.05f, 0.05f};
    }
    if (!disableAiming && actionIcon)
        Education::TryToEducate(LocalizationItemType::education_aim_button, actionIcon->gameObject());
}

void PlanksManager::Press() {
    if (RevealPicture::BetGuardHolds(PlaySession::Of(*gameObject()))) return;
    // The sight's bounds are measured only after the picture is ready, so earlier presses are
    // ignored.
    if (frontendController && !frontendController->IsImageReady()) return;
    if (isAiming)
        Shoot();
    else
        StartAiming();
}

void PlanksManager::SetLooping(bool on) {
    if (!actionIcon) return;
    if (auto* a = actionIcon->GetComponent<engine::Animator>(); a && a->HasParameter("isLooping"))
        a->SetBool("isLooping", on);
}

void PlanksManager::StartAiming() {
    if (!aimTemplate || !taskImage) return;
    PlaySound("startAim");
    isAiming = true;
    engine::GameObject* parent = taskImage->gameObject()->parent();
    engine::GameObject* sight = aimTemplate->Instantiate(parent ? parent : taskImage->gameObject());
    if (!sight) return;
    aimGo = sight;
    // The sight starts at a random x on the lower edge of the measured area.
    const float x = engine::Random::Range(leftBounds.x, rightBounds.x);
    sight->transform().SetPosition({x, leftBounds.y, 0});
    auto* aim = sight->GetComponent<Aim>();
    if (!aim) aim = sight->AddComponent<Aim>();
    aim->OnStart(leftBounds, rightBounds);
    SetLooping(true);
}

void PlanksManager::Shoot() {
    isAiming = false;
    if (aimGo) {
        // The position is taken before the sight is destroyed. The layer mask limits the query to
        // planks, and a point over none of them ends the aiming without HitPlank, so nothing is
        // paid.
        const engine::Vec3 at = aimGo->transform().position();
        engine::BoxCollider2D* hit = engine::Physics2D::OverlapPoint({at.x, at.y}, engine::Physics2D::LayerMask(kPlankLayer));
        engine::GameObject::Destroy(aimGo.get());
        aimGo.reset();
        for (std::size_t i = 0; hit && i < planks.size(); ++i)
            if (planks[i].get() == hit->gameObject()) {
                HitPlank(static_cast<std::int32_t>(i));
                break;
            }
    }
    SetLooping(false);
}

// Ends aiming without going through HitPlank, so no coins are asked for.
void PlanksManager::CancelAiming() {
    isAiming = false;
    if (aimGo) engine::GameObject::Destroy(aimGo.get());
    aimGo.reset();
    SetLooping(false);
}

bool PlanksManager::CancelAimingIfAny() {
    if (!isAiming) return false;
    CancelAiming();
    return true;
}

bool PlanksManager::PlankShown(std::int32_t i) const {
    if (i < 0 || i >= static_cast<std::int32_t>(planks.size()) || !planks[static_cast<std::size_t>(i)]) return false;
    auto* image = planks[static_cast<std::size_t>(i)]->GetComponent<engine::Image>();
    // Visibility is the Image's enabled flag; a plank without an Image counts as gone.
    return image && image->enabled();
}

void PlanksManager::HitPlank(std::int32_t i) {
    if (i < 0 || i >= static_cast<std::int32_t>(planks.size())) return;
    // Checked before anything changes: without enough coins there is no sound, no puff and no
    // payment.
    if (!Utils::EnoughCoinsForHint(Hint::plank)) return;
    if (PlankShown(i)) {
        engine::GameObject* plank = planks[static_cast<std::size_t>(i)].get();
        plank->GetComponent<engine::Image>()->SetEnabled(false);
        // Reached only for a plank still shown, which keeps the list free of repeats.
        planksOppened.push_back(i);
        if (puffTemplate) {
            if (engine::GameObject* puff = puffTemplate->Instantiate(gameObject())) {
                puff->transform().SetPosition(plank->transform().position());
                if (auto* ps = puff->GetComponent<engine::ParticleSystem>()) {
                    ps->main.startColor = PlaySession::Of(*gameObject()).question.levelColor;
                    ps->Play();
                }
                StartRoutine(RemoveLater(puff, 2.f));
            }
        }
        PlaySound("shot");
    } else {
        PlaySound("miss");
    }
    // Runs for hit and miss alike, and passes the whole list of opened planks, not just the
    // newest.
    if (parts_.pay) parts_.pay({.hint = Hint::plank, .planks = planksOppened});
}

engine::Routine PlanksManager::RemoveLater(engine::Ref<engine::GameObject> o, float seconds) {
    // The puff may disappear during the wait, so the Ref is tested again before Destroy.
    co_await engine::WaitForSeconds(seconds);
    if (o) engine::GameObject::Destroy(o.get());
}

void PlanksManager::Describe(engine::Fields& f) {
    f.Field("gridSize", &PlanksManager::gridSize);
    f.Field("disableAiming", &PlanksManager::disableAiming);
    f.Field("taskImage", &PlanksManager::taskImage);
}

ENGINE_COMPONENT(PlanksManager);
QUIZ_REVEAL_MODE(GameMode::Planks, PlanksManager);

}  // namespace quiz
