/*
 * Holds one placed character, plays the right or wrong state on the field's animator, and turns a
 * long sideways drag into a single call of onClearDrag.
 */
#include "play/letter_field.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/component_registry.h"
#include "play/letter.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace quiz {

ENGINE_COMPONENT(LetterField);

void LetterField::Describe(engine::Fields& f) {
    f.Field("text", &LetterField::text);
    f.Field("isEmpty", &LetterField::isEmpty);
    f.Field("isLocked", &LetterField::isLocked);
    f.Field("isLast", &LetterField::isLast);
}

void LetterField::OnDrag(engine::PointerEventData& e) {
    // The flag latches after the first clear, so one drag clears once however far it goes on;
    // OnEndDrag arms it again. Distance counts from the press point in either direction: from x
    // 500 to 290 is 210 and clears, exactly 200 does not.
    if (isDragged) return;
    if (std::fabs(e.position.x - e.pressPosition.x) > kClearDragDistance) {
        if (onClearDrag) onClearDrag();
        isDragged = true;
    }
}

void LetterField::OnEndDrag(engine::PointerEventData&) { isDragged = false; }

void LetterField::OnWrongAnswer() {
    if (auto* a = animator()) a->Play("letterWrong", 0, 0);
}

void LetterField::OnRightAnswer() {
    if (auto* a = animator()) a->Play("letterRight", 0, 0);
}

std::string LetterField::Value() const { return text ? text->text() : std::string(); }

void LetterField::SetValue(const std::string& value) {
    if (text) text->SetText(value);
}

engine::Image* LetterField::image() const { return GetComponent<engine::Image>(); }

engine::Animator* LetterField::animator() const { return GetComponent<engine::Animator>(); }

}  // namespace quiz
