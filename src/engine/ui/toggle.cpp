/*
 * Keeps a switch's state, its checkmark and its group in step. A click goes through SetIsOn, which
 * may refuse to switch off, then updates the graphic, lets the group switch its other toggles off,
 * and raises onValueChanged last. A group stores no members; they are found by searching the whole
 * tree from the group's root object.
 */
#include "engine/ui/toggle.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"

namespace engine {

void Toggle::Describe(Fields& f) {
    DescribeSelectable(f);
    f.Field("isOn", &Toggle::isOn_);
    f.Field("graphic", &Toggle::graphic_);
    f.Field("group", &Toggle::group_);
}
ENGINE_COMPONENT(Toggle);

void ToggleGroup::Describe(Fields& f) { f.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff_); }
ENGINE_COMPONENT(ToggleGroup);

void Toggle::Start() { Show(); }

void Toggle::Show() {
    if (Graphic* g = graphic_.get()) g->SetEnabled(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    Show();
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    // In a group, the last toggle on stays on unless switching off is allowed.
    if (!on && group_ && !group_->allowSwitchOff()) {
        bool othersOn = false;
        // Looks for another toggle of this group that is on; if none is, the request to switch off
        // is dropped without an event.
        for (Toggle* t : group_->gameObject()->root()->GetComponentsInChildren<Toggle>())
            if (t != this && t->group() == group_.get() && t->isOn()) othersOn = true;
        if (!othersOn) return;
    }
    isOn_ = on;
    Show();
    if (on && group_) group_->NotifyToggleOn(this);
    onValueChanged.Invoke(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle) {
    for (Toggle* t : gameObject()->root()->GetComponentsInChildren<Toggle>())
        if (t != toggle && t->group() == this && t->isOn()) {
            // The other toggle's listeners run here, before those of the toggle that was just
            // switched on.
            t->SetIsOnWithoutNotify(false);
            t->onValueChanged.Invoke(false);
        }
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : gameObject()->root()->GetComponentsInChildren<Toggle>())
        if (t->group() == this && t->isOn()) return true;
    return false;
}

}  // namespace engine
