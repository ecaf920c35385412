#pragma once
// Colour cycling for a text or an image: eases towards the next colour of the
// list every `changeTime` seconds.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"

namespace quiz {

class PairsAnimateColors : public engine::Component {
  public:
    std::vector<engine::Color> colorList;
    int colorIndex = 0;
    float changeTime = 1;
    float changeTimeCount = 0;
    float changeSpeed = 1;
    bool isPaused = false;
    bool isLooping = true;
    bool randomColor = false;

    void Start() override;
    void Update() override;

    static void Describe(engine::Fields& f);

  private:
    void ApplyFirst();
};

}  // namespace quiz
