#pragma once
#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace engine {

// Fades and gates a subtree. Alphas of nested groups multiply; any group on the
// way up that is not interactable makes the controls below it not interactable;
// a group that does not block raycasts lets taps pass through its graphics.
// ignoreParentGroups stops the walk at this group.
class CanvasGroup : public Component {
public:
    unsigned UiRoles() const override { return kUiCanvasGroup; }
    float alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = a < 0 ? 0 : (a > 1 ? 1 : a); }
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

    // The combined state of every enabled group from `object` up.
    struct State {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static State Resolve(const GameObject* object);

    static void Describe(Fields& f);

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
