#pragma once
// The full-screen view of a picture (template "ZoomImage"): it shows the
// picture over a dark shade and goes on the next press anywhere or on the back
// key. Screens with a back-key handler of their own ask CloseTop() first, so a
// single press of back closes the view and nothing under it.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/gfx/sprite.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"

namespace quiz {

class ZoomImage : public engine::Component,
                  public engine::IPointerDownHandler,
                  public engine::IPointerClickHandler {
  public:
    static constexpr const char* kTemplate = "ZoomImage";

    engine::Ref<engine::Image> image;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnPointerDown(engine::PointerEventData&) override { Close(); }
    // The press that closes the view is not a tap on what lies under it.
    void OnPointerClick(engine::PointerEventData&) override {}

    void Initialize(std::shared_ptr<engine::Sprite> sprite);
    void Close();

    // Whether a view is open; CloseTop() closes the newest and says whether it did.
    static bool AnyOpen();
    static bool CloseTop();

    static void Describe(engine::Fields& f);

  private:
    static std::vector<engine::Ref<ZoomImage>>& Open();
};

}  // namespace quiz
