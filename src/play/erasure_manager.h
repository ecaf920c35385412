#pragma once
// Erasure mode: a film lies over the question picture and the player scrapes it
// off with the finger or the mouse. Uncovered area is paid as it grows, one price
// unit per so many uncovered pixels, and flakes of film fly off as it goes. The
// mask is kept as a PNG in the data folder and read back when the question is
// shown again.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/records.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/gfx/material.h"
#include "engine/gfx/texture.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/ui/image.h"
#include "play/reveal_mode.h"

namespace quiz {

class LevelFrontendController;

class ErasureManager : public engine::Component, public RevealMode {
public:
    std::shared_ptr<engine::Material> maskMaterial;
    engine::Ref<engine::GameObject> erasureCanvas;
    // From the finger to the scraping point (world units), so the finger does not
    // hide what it uncovers. The mouse pointer scrapes where it is.
    engine::Vec3 penOffest{0, 1, 0};
    std::shared_ptr<engine::Prefab> huskTemplate;
    std::shared_ptr<engine::Texture> penTexture, maskTexture, eraser;
    engine::Ref<engine::Image> taskImage;
    engine::Ref<engine::BoxCollider2D> colliderBox;
    std::vector<engine::Color32> pencil;
    engine::Vec3 currentPosition{0, 0, 0};
    std::optional<engine::Vec3> tempPoint;
    engine::Vec3 moveToPoint{0, 0, 0};
    std::int32_t imageWidth = 0, imageHeight = 0;
    std::int32_t pixelsCounter = 0;
    std::int32_t eraserWidth = 0, eraserHeight = 0;
    std::string path;
    engine::Ref<engine::GameObject> spatula;
    // Flakes that have flown, ready to fly again.
    std::deque<engine::Ref<engine::GameObject>> huskPool;
    engine::Ref<LevelFrontendController> frontendController;
    std::int32_t huskSteps = 0, stepsPaid = 0;
    std::int32_t pixelsToPay = 1, pixelsForHusk = 0;
    float huskFrequency = 3, brushFrequency = 0.15f;
    bool erasureStarted = false;

    static constexpr const char* kMaskSuffix = "mask.png";

    void Begin(PlaySession& session, const RevealParts& parts, const LevelInfo& data) override;
    void Update() override;
    void OnDestroy() override;

    // Writes the running mode's mask to the record's mask file.
    void SavePNG(const LevelInfo& info);
    void SaveMask(const LevelInfo& info);
    // Waits until every mask saved so far is on disk (quitting, tests).
    static void FlushMaskWrites();
    void OnApplicationQuit() override;
    void UnSub();
    void ReturnToPool(engine::GameObject* flake);

    // The mask file of a category folder: data folder + name + "mask.png". A name
    // that could point outside the data folder gives "" (and is logged).
    static std::string MaskPath(const std::string& directoryName);

    // The pen stamped along a stroke from `from` to `to` (world points on the picture).
    void DrawOnMask(engine::Vec3 from, engine::Vec3 to);
    // The mask pixel under a world point, measured on the picture's own rectangle.
    engine::Vec2 MaskPoint(engine::Vec2 world) const;
    std::int32_t UncoveredPixels() const;
    // Price units that pay for `pixels` uncovered pixels (a unit begun is a unit).
    std::int32_t UnitsFor(std::int32_t pixels) const;

    // Sets up the pen and the price units from a pen texture and the picture width
    // and height (what Begin does with the settings' pen).
    void PreparePen(const engine::Texture& pen);

    static void Describe(engine::Fields& f);

private:
    std::function<void(const HintUse&)> pay_;
    engine::Routine StartRoutine_();
    void TryToDraw();
    void Release();
    bool PointerHeld(engine::Vec2& screen) const;
    engine::GameObject* TakeFlake();
    void PrepareFilm();
    void ShowPriceTag(const RevealParts& parts, std::int32_t price);

    engine::Event<const LevelInfo&>::Connection saveHook_;
    // The session the question began with. Its owner on the scene's root is
    // freed only after every OnDestroy of the scene has run, so the last save
    // can still read the record while the root reads as gone.
    PlaySession* session_ = nullptr;
    bool strokeRefused_ = false;
    bool pressed_ = false;
    bool ready_ = false;
    bool usingTouch_ = false;
    std::uint64_t savedVersion_ = 0;
};

}  // namespace quiz
