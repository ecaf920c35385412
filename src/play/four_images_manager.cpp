/*
 * Lays a level's own pictures into the slots of a template placed on the question picture. A
 * static registration ties the factory to its game mode; the factory dims the picture,
 * instantiates the template under it and returns the manager found there. Begin then looks up the
 * current level's sprites and hands them to OnStart, which fills slots by position and records
 * which ones it filled.
 */
#include "play/four_images_manager.h"

#include "engine/core/component_registry.h"
#include "core/ui_utils.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/ui/layout_group.h"
#include "loading/game_startup.h"
#include "loading/resource.h"
#include "play/level_color.h"
#include "play/level_state_controller.h"
#include "play/play_session.h"

namespace quiz {

void FourImagesManager::OnStart(const std::vector<std::shared_ptr<engine::Sprite>>& sprites) {
    // Starts every flag at false, so a repeated call keeps no marks from an earlier level.
    filled_.assign(images.size(), false);
    for (std::size_t i = 0; i < images.size(); ++i) {
        engine::Image* slot = images[i].get();
        // Sprites are matched by index and never shifted: with a null at index 1, slot 1 is
        // skipped and sprite 2 still goes to slot 2.
        if (!slot || i >= sprites.size() || !sprites[i]) continue;
        slot->SetSprite(sprites[i]);
        slot->SetPreserveAspect(true);
        // The slot takes taps of its own (zooming a single picture).
        slot->SetRaycastTarget(true);
        filled_[i] = true;
    }
}

void FourImagesManager::Describe(engine::Fields& f) { f.Field("images", &FourImagesManager::images); }

void FourImagesManager::Begin(PlaySession&, const RevealParts&, const LevelInfo&) {
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    // Without a resources manager the list stays empty, so OnStart changes no slot.
    if (auto resources = GameStartup::ResourcesManager())
        sprites = resources->Get<LevelImagesResource>(PlaySession::Of(*gameObject()).question.currentLevel)->payload;
    OnStart(sprites);
}

namespace {

// Four slots from the "FourPictures" template over the dimmed question picture.
RevealMode* MakeFourImages(engine::GameObject& picture) {
    picture.AddComponent<LevelColor>()->applyTransparency = 0.6f;
    if (auto* grid = picture.GetComponent<engine::GridLayoutGroup>()) grid->SetEnabled(false);
    auto four = UiUtils::CreateFromTemplate("FourPictures");
    engine::GameObject* slots = four ? four->Instantiate(&picture) : nullptr;
    auto* manager = slots ? slots->GetComponent<FourImagesManager>() : nullptr;
    // Also reached when the template exists but its root has no FourImagesManager; the caller then
    // gets null.
    if (!manager) engine::Log::Warning("FourPictures template not found");
    return manager;
}

}  // namespace

ENGINE_COMPONENT(FourImagesManager);
static const bool quiz_reveal_mode_registered_ = RevealMode::Register(GameMode::FourImages, &MakeFourImages);

}  // namespace quiz
