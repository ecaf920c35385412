#pragma once
// A menu label from the phrase tables ("ui_europe"), set once the game's
// language is settled. `fallback` shows where a language has no such term.
#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/routine.h"

namespace quiz {

class TermText : public engine::Component {
public:
    std::string term;
    std::string fallback;
    bool upperCase = false;

    void OnEnable() override;
    void Start() override;
    void Refresh();

    static void Describe(engine::Fields& f);

private:
    engine::Routine WaitAndSet();
};

}  // namespace quiz
