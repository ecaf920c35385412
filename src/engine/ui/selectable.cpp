/*
 * Turns pointer events and the interactable state into a tint on a graphic. The pointer handlers
 * just record pressed and hovered flags; Update polls them, picks a target colour and moves
 * currentTint_ towards it. Because the state is polled, a change of flag or canvas group shows
 * without any notification. Derived controls add the shared fields to their own description
 * through DescribeSelectable.
 */
#include "engine/ui/selectable.h"

#include <nlohmann/json.hpp>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace engine {

ENGINE_ENUM(Transition, {{"None", Transition::None}, {"ColorTint", Transition::ColorTint}});

template <>
struct FieldType<ColorBlock> {
    static void Read(const FieldValue& v, ColorBlock& out, FieldReader& r) {
        if (!v.IsObject()) {
            r.Fail("expected colours {\"normal\", \"highlighted\", \"pressed\", \"selected\", \"disabled\"}");
            return;
        }
        const auto& j = v.raw();
        // Absent keys leave their colour alone, so data naming just "pressed" keeps the other four
        // as they were.
        auto color = [&](const char* k, Color& c) {
            if (auto it = j.find(k); it != j.end()) FieldType<Color>::Read(FieldValue(*it), c, r);
        };
        color("normal", out.normalColor);
        color("highlighted", out.highlightedColor);
        color("pressed", out.pressedColor);
        color("selected", out.selectedColor);
        color("disabled", out.disabledColor);
        if (auto it = j.find("fadeDuration"); it != j.end()) FieldType<float>::Read(FieldValue(*it), out.fadeDuration, r);
        if (auto it = j.find("colorMultiplier"); it != j.end())
            FieldType<float>::Read(FieldValue(*it), out.colorMultiplier, r);
    }
};

void Selectable::DescribeSelectable(Fields& f) {
    f.Field("interactable", &Selectable::interactable_);
    f.Field("transition", &Selectable::transition_);
    f.Field("colors", &Selectable::colors_);
    f.Field("targetGraphic", &Selectable::targetGraphic_);
}

bool Selectable::IsInteractable() const {
    if (!interactable_ || !isActiveAndEnabled()) return false;
    return CanvasGroup::Resolve(gameObject()).interactable;
}

void Selectable::Awake() {
    // A graphic that is already set wins over the one found on this object.
    if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
}

// A control disabled while held or hovered would otherwise come back still showing that state.
void Selectable::OnDisable() {
    pressed_ = false;
    hovered_ = false;
}

// The order of the tests is the priority: a disabled control ignores press and hover, and a press
// hides the hover colour.
Color Selectable::CurrentTargetColor() const {
    if (!IsInteractable()) return colors_.disabledColor;
    if (pressed_) return colors_.pressedColor;
    if (hovered_) return colors_.highlightedColor;
    return colors_.normalColor;
}

void Selectable::Update() {
    Graphic* g = targetGraphic_.get();
    if (!g) return;
    if (transition_ != Transition::ColorTint) {
        g->SetTint(Color::White());
        return;
    }
    Color target = CurrentTargetColor();
    const float m = colors_.colorMultiplier;
    target = {target.r * m, target.g * m, target.b * m, target.a * m};
    // The first pass takes the colour at once, so a control that starts disabled does not fade in
    // from white. This branch also keeps a zero fadeDuration out of the division below.
    if (!tintStarted_ || colors_.fadeDuration <= 0) {
        currentTint_ = fadeFrom_ = fadeTarget_ = target;
        tintStarted_ = true;
    } else {
        // A linear fade over fadeDuration from wherever the tint was when the state changed.
        if (!(target == fadeTarget_)) {
            // With a fadeDuration of 0.1, a change 0.05 s into a fade starts the next one from the
            // half-way tint.
            fadeFrom_ = currentTint_;
            fadeTarget_ = target;
            fadeElapsed_ = 0;
        }
        fadeElapsed_ += Time::unscaledDeltaTime();
        currentTint_ = Color::Lerp(fadeFrom_, fadeTarget_, fadeElapsed_ / colors_.fadeDuration);
    }
    g->SetTint(currentTint_);
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    EventSystem::SetSelectedGameObject(gameObject());
}

// Clears without asking IsInteractable, since the control may have stopped being interactable
// during the press.
void Selectable::OnPointerUp(PointerEventData&) { pressed_ = false; }
void Selectable::OnPointerEnter(PointerEventData&) { hovered_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { hovered_ = false; }

}  // namespace engine
