#pragma once
// One letter tile of the Letters board (template "Letter"):
//   Letter (root): Image, Button, CanvasGroup, Animation with clips "FadeIn" and
//   "FadeOut", Letter { textField: "@Text" }
//   Text: the letter, upper case
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
class Button;
class Animation;
}  // namespace engine

namespace quiz {

class Letter : public engine::Component {
public:
    engine::Ref<engine::Text> textField;
    engine::Event<Letter*> Clicked;

    // The tile's button calls this.
    void OnClick();

    // Shortcuts to the tile's parts (null when the template lacks them).
    engine::Button* button() const;
    engine::Animation* animation() const;
    std::string Value() const;
    void SetValue(const std::string& value);
    // Plays one of the tile's clips from the start; false when it has no such clip.
    bool PlayClip(const std::string& clip) const;

    void Awake() override;

    static void Describe(engine::Fields& f);
};

}  // namespace quiz
