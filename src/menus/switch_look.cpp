/*
 * Copies the state of the toggle on the same object into the track colour and knob position from
 * LateUpdate, so a change made by a tap or by code shows without an event.
 */
#include "menus/switch_look.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/toggle.h"

namespace quiz {

void SwitchLook::Describe(engine::Fields& f) {
    f.Field("knob", &SwitchLook::knob);
    f.Field("onColor", &SwitchLook::onColor);
    f.Field("offColor", &SwitchLook::offColor);
    f.Field("travel", &SwitchLook::travel);
}
ENGINE_COMPONENT(SwitchLook);

void SwitchLook::LateUpdate() {
    auto* toggle = GetComponent<engine::Toggle>();
    if (!toggle) return;
    const bool on = toggle->isOn();
    if (auto* track = GetComponent<engine::Image>()) track->SetColor(on ? onColor : offColor);
    // The offset mirrors around the anchor: with travel 40 the knob sits at x = 40 when on and at
    // x = -40 when off.
    if (knob)
        if (auto* rect = knob->rectTransform()) rect->SetAnchoredPosition({on ? travel : -travel, 0});
}

}  // namespace quiz
