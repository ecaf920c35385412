#pragma once
// Says whether the star picture on its object is lit, so the object tree (and
// scripts reading it) can tell a lit star from an unlit one.
#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace quiz {

class StarLamp : public engine::Component {
public:
    std::string litSprite = "_mainmenu/star-on";

    bool IsLit() const;
    std::string DebugText() const override { return IsLit() ? "lit" : "unlit"; }

    static void Describe(engine::Fields& f);
};

}  // namespace quiz
