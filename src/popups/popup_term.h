#pragma once
// A popup template's text from the term tables by key, set as soon as the
// template is placed, so a popup never shows a frame without its words.
#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace quiz {

class PopupTerm : public engine::Component {
public:
    std::string term;

    void Awake() override;

    static void Describe(engine::Fields& f);
};

}  // namespace quiz
