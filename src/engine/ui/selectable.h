/*
 * Declares the shared base of pressable controls and the colours it tints them with. Pointer
 * callbacks set pressed_ and hovered_, and Update derives the tint from those flags, so setters
 * here just store values and the change shows at the next Update. A subclass that overrides a
 * pointer handler or Update must call the base version to keep the press state and the tint
 * working.
 */
#pragma once
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace engine {

class Graphic;

enum class Transition { None, ColorTint };

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // Scales all four channels, alpha included: 0.5 turns an opaque white into a half-transparent
    // grey.
    float colorMultiplier = 1;
    // Seconds of unscaled time; zero or less switches colours at once.
    float fadeDuration = 0.1f;
};

// Base of the controls: interactable flag (combined with the canvas groups
// above), a target graphic and the colour-tint transition.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler,
                   public IPointerEnterHandler, public IPointerExitHandler {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    // interactable, active and enabled, and no canvas group above says otherwise.
    bool IsInteractable() const;
    Transition transition() const { return transition_; }
    void SetTransition(Transition t) { transition_ = t; }
    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& c) { colors_ = c; }
    Graphic* targetGraphic() const { return targetGraphic_.get(); }
    void SetTargetGraphic(Graphic* g) { targetGraphic_ = g; }
    bool isPressed() const { return pressed_; }

    void Awake() override;
    void OnDisable() override;
    void Update() override;
    std::optional<bool> DebugInteractable() const override { return IsInteractable(); }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

    static void DescribeSelectable(Fields& f);

protected:
    Color CurrentTargetColor() const;

    bool interactable_ = true;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
    // When empty, Awake looks for a graphic on the same object; if there is none, no tint is
    // applied.
    Ref<Graphic> targetGraphic_;
    bool pressed_ = false;
    bool hovered_ = false;
    Color currentTint_ = Color::White();
    // Ends of the running fade; currentTint_ lies between them.
    Color fadeFrom_ = Color::White(), fadeTarget_ = Color::White();
    float fadeElapsed_ = 0;
    // False until the first tint has been applied, which is done without a fade.
    bool tintStarted_ = false;
};

}  // namespace engine
