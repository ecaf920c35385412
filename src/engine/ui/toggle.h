#pragma once
#include <utility>
#include "engine/core/ref.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Graphic;
class ToggleGroup;

// An on/off switch. A click flips it; onValueChanged runs on every change. The
// checkmark graphic is shown while on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);                  // raises onValueChanged when it changes
    void SetIsOnWithoutNotify(bool on);
    Graphic* graphic() const { return graphic_.get(); }
    void SetGraphic(Graphic* g) { graphic_ = g; }
    ToggleGroup* group() const { return group_.get(); }
    void SetGroup(ToggleGroup* g) { group_ = g; }

    void Start() override;
    void OnPointerClick(PointerEventData& e) override;
    std::string DebugText() const override { return isOn_ ? "on" : "off"; }

    static void Describe(Fields& f);

private:
    void Show();
    bool isOn_ = false;
    Ref<Graphic> graphic_;
    Ref<ToggleGroup> group_;
};

// At most one toggle of the group is on (exactly one unless allowSwitchOff).
class ToggleGroup : public Component {
public:
    bool allowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool v) { allowSwitchOff_ = v; }
    void NotifyToggleOn(Toggle* toggle);
    bool AnyTogglesOn() const;
    static void Describe(Fields& f);

private:
    bool allowSwitchOff_ = false;
};

// How a screen wires a switch, as OnClick wires a button: `action(*owner, on)`
// runs on each change while the owner is alive; a missing switch adds nothing.
template <class Owner, class Action>
void OnToggle(Toggle* toggle, Owner* owner, Action action) {
    if (toggle) Listen(toggle->onValueChanged, owner, std::move(action));
}

}  // namespace engine
