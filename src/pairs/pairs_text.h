#pragma once
// Hands the game its text pairs: those set in the scene (entries 2k and 2k+1
// match), or else the countries of `region` with their capitals (the region
// chosen in the pairs menu when empty).
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace quiz {

class PairsText : public engine::Component {
  public:
    std::vector<std::string> pairsText;
    std::string region;

    void Awake() override;

    static void Describe(engine::Fields& f);
};

}  // namespace quiz
