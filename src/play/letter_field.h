#pragma once
// One answer field of the Letters board (template "LetterField"):
//   LetterField (root): Image, Animator with states "fade", "letterRight" and
//   "letterWrong", LetterField { text: "@Text" }
//   Text: the placed character
// A horizontal drag of more than 200 canvas units across the fields clears the
// whole answer (the level screen's ClearAll).
#include <functional>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_event.h"
#include "engine/ui/event_system.h"

namespace engine {
class Text;
class Image;
class Animator;
}  // namespace engine

namespace quiz {

class Letter;

class LetterField : public engine::Component, public engine::IDragHandler, public engine::IEndDragHandler {
public:
    static constexpr float kClearDragDistance = 200.f;

    engine::Ref<engine::Text> text;
    bool isEmpty = true;
    bool isLocked = false;
    bool isLast = false;
    bool isDragged = false;
    // A sideways drag over a field clears the whole answer (the board sets it).
    std::function<void()> onClearDrag;
    engine::Ref<Letter> letterReference;

    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
    void OnWrongAnswer();
    void OnRightAnswer();

    std::string Value() const;
    void SetValue(const std::string& value);
    engine::Image* image() const;
    engine::Animator* animator() const;

    static void Describe(engine::Fields& f);
};

}  // namespace quiz
