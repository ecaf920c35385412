/*
 * Declares a slider built on Selectable, which supplies the press state, selection and tint.
 * Values enter through SetValue or SetNormalizedValue, or quietly through SetValueWithoutNotify,
 * and are clamped to the range before being stored. The fill and the handle are both optional, and
 * their anchors are rewritten in every LateUpdate, so outside changes to them along the slider's
 * axis do not last.
 */
#pragma once
#include "engine/core/ref.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class RectTransform;

// A value between min and max shown by the fill rect (its anchorMax.x follows the
// value) and moved by pressing or dragging along the slider.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    UIEvent<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool v);
    float value() const { return value_; }
    void SetValue(float v);  // clamped; raises onValueChanged on change
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    Direction direction() const { return direction_; }
    // Just stores the direction; the fill and handle follow at the next LateUpdate.
    void SetDirection(Direction d) { direction_ = d; }
    RectTransform* fillRect() const;
    void SetFillRect(RectTransform* r);
    RectTransform* handleRect() const;
    void SetHandleRect(RectTransform* r);

    void Start() override;
    void LateUpdate() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    std::string DebugText() const override;

    static void Describe(Fields& f);

private:
    float Clamped(float v) const;
    void UpdateVisuals();
    void SetFromPointer(Vec2 canvasPos);

    // min_ may be larger than max_; clamping sorts the two, while the normalized value still runs
    // from min_ to max_.
    float min_ = 0, max_ = 1, value_ = 0;
    bool wholeNumbers_ = false;
    Direction direction_ = Direction::LeftToRight;
    // Stored as the rects' game objects; the getters look the rect up again and give null when the
    // reference is empty.
    Ref<GameObject> fillRect_;
    Ref<GameObject> handleRect_;
};

}  // namespace engine
