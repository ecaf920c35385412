#pragma once
// Tells the animator on the same object whether the control is held down
// (the flag "isPressed"), so its states can show a pressed look.
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/ui/event_system.h"

namespace quiz {

class ButtonAnim : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler {
  public:
    static constexpr const char* kFlag = "isPressed";

    void OnEnable() override { Set(false); }
    void OnPointerDown(engine::PointerEventData&) override { Set(true); }
    void OnPointerUp(engine::PointerEventData&) override { Set(false); }

    static void Describe(engine::Fields&) {}

  private:
    void Set(bool pressed);
};

}  // namespace quiz
