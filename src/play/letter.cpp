/*
 * Turns a press on the tile's button into the Clicked event, with the tile itself as the argument,
 * and wraps the tile's text, button and animation in accessors that tolerate missing parts.
 */
#include "play/letter.h"

#include "engine/anim/animation.h"
#include "engine/core/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace quiz {

ENGINE_COMPONENT(Letter);

void Letter::Describe(engine::Fields& f) { f.Field("textField", &Letter::textField); }

void Letter::Awake() {
    // Wired here rather than in the template so copies made at run time keep it.
    engine::OnClick(button(), this, [](Letter& tile) { tile.OnClick(); });
}

void Letter::OnClick() { Clicked.Raise(this); }

engine::Button* Letter::button() const { return GetComponent<engine::Button>(); }

engine::Animation* Letter::animation() const { return GetComponent<engine::Animation>(); }

// A tile without a text field reads as an empty string, just like one with an empty face.
std::string Letter::Value() const { return textField ? textField->text() : std::string(); }

void Letter::SetValue(const std::string& value) {
    if (textField) textField->SetText(value);
}

bool Letter::PlayClip(const std::string& clip) const {
    auto* a = animation();
    return a && a->Play(clip);
}

}  // namespace quiz
