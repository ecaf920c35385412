#pragma once
// Hands the game its pictures: those set in the scene, or else the flags of
// `region` (the region chosen in the pairs menu when empty).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/gfx/sprite.h"

namespace quiz {

class PairsImage : public engine::Component {
  public:
    std::vector<std::shared_ptr<engine::Sprite>> pairsImage;
    std::string region;

    void Awake() override;

    static void Describe(engine::Fields& f);
};

}  // namespace quiz
