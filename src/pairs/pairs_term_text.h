#pragma once
// A label of the pairs screens from the term tables, in the game's language.
// `fallback` shows where the language has no such term.
#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace quiz {

class PairsTermText : public engine::Component {
  public:
    std::string term;
    std::string fallback;

    // Set as soon as the screen exists, so its first frame already reads right.
    void Awake() override;
    void Start() override;
    void Refresh();

    static void Describe(engine::Fields& f);
};

}  // namespace quiz
