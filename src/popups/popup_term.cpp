/*
 * Puts the term for its key into the Text on the same object; an object without a Text is left
 * alone.
 */
#include "popups/popup_term.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "popups/popup_text.h"

namespace quiz {

void PopupTerm::Describe(engine::Fields& f) { f.Field("term", &PopupTerm::term); }
ENGINE_COMPONENT(PopupTerm);

void PopupTerm::Awake() {
    if (auto* text = GetComponent<engine::Text>()) text->SetText(popup_text::Term(term));
}

}  // namespace quiz
