#pragma once
// Music that carries on between scenes: the first object tagged `musicTag`
// survives scene loads, later ones remove themselves.
#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace quiz {

class PairsGlobalMusic : public engine::Component {
  public:
    std::string musicTag = "Music";
    float instanceTime = 0;

    void Awake() override;

    static void Describe(engine::Fields& f);
};

}  // namespace quiz
