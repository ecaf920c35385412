#pragma once
// Gives a small control (an icon button, a badge) a larger, invisible tap zone.
// The zone is a child named "Button Hit Zone", centred on the control; a press
// anywhere in it acts on the control exactly like a press on the control.
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/empty_graphic.h"

namespace quiz {

class EncreaseTapArea : public engine::Component {
  public:
    using EmptyGraphic = engine::EmptyGraphic;
    static constexpr const char* kZoneName = "Button Hit Zone";

    float width = 0;
    float height = 0;

    void Awake() override;
    // Edits go through here: the zone is never smaller than the control.
    void SetSize(float w, float h);
    engine::GameObject* zone() const { return zone_.get(); }

    static void Describe(engine::Fields& f);

  private:
    void RaiseToControlSize();
    void CreateHitZone();

    engine::Ref<engine::GameObject> zone_;
};

}  // namespace quiz
