#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace engine {

// A line of text an object carries for the tree dump and scripts, with nothing
// drawn: placeholder scenes and debugging markers.
class Note : public Component {
public:
    std::string text;

    std::string DebugText() const override { return text; }
    static void Describe(Fields& f) { f.Field("text", &Note::text); }
};

}  // namespace engine
