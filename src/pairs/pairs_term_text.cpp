/*
 * Writes the translation of term, or the fallback, into the Text on the same object, in Awake and
 * again in Start. After a later change of term, Refresh has to be called by hand.
 */
#include "pairs/pairs_term_text.h"

#include "engine/core/component_registry.h"
#include "engine/services/translation.h"
#include "engine/ui/text.h"

namespace quiz {

void PairsTermText::Describe(engine::Fields& f) {
    f.Field("term", &PairsTermText::term);
    f.Field("fallback", &PairsTermText::fallback);
}
ENGINE_COMPONENT(PairsTermText);

void PairsTermText::Awake() { Refresh(); }
void PairsTermText::Start() { Refresh(); }

void PairsTermText::Refresh() {
    auto* text = GetComponent<engine::Text>();
    if (!text) return;
    text->SetText(engine::Translation::Has(term) ? engine::Translation::Get(term) : fallback);
}

}  // namespace quiz
