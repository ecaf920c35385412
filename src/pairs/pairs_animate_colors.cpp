/*
 * Eases the colour of the Graphic on the same object towards colorList[colorIndex] while a
 * countdown moves the index on. Start fills the countdown and sets a starting colour, and Update
 * then does both jobs each frame. An empty list turns everything off.
 */
#include "pairs/pairs_animate_colors.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/ui/graphic.h"

namespace quiz {

void PairsAnimateColors::Describe(engine::Fields& f) {
    f.Field("colorList", &PairsAnimateColors::colorList);
    f.Field("colorIndex", &PairsAnimateColors::colorIndex);
    f.Field("changeTime", &PairsAnimateColors::changeTime);
    f.Field("changeSpeed", &PairsAnimateColors::changeSpeed);
    f.Field("isPaused", &PairsAnimateColors::isPaused);
    f.Field("isLooping", &PairsAnimateColors::isLooping);
    f.Field("randomColor", &PairsAnimateColors::randomColor);
}
ENGINE_COMPONENT(PairsAnimateColors);

void PairsAnimateColors::ApplyFirst() {
    if (colorList.empty()) return;
    const int pick = randomColor ? engine::Random::Range(0, static_cast<int>(colorList.size())) : 0;
    if (auto* g = GetComponent<engine::Graphic>()) g->SetColor(colorList[pick]);
}

void PairsAnimateColors::Start() {
    changeTimeCount = changeTime;
    ApplyFirst();
}

void PairsAnimateColors::Update() {
    if (colorList.empty()) return;
    // Returning here leaves colorIndex and changeTimeCount untouched, so cycling resumes from the
    // same place after the pause.
    if (isPaused) {
        ApplyFirst();
        return;
    }
    const float dt = engine::Time::deltaTime();
    // With a changeTime of zero or less the index stays put, but easing towards its colour goes
    // on.
    if (changeTime > 0) {
        changeTimeCount -= dt;
        if (changeTimeCount <= 0) {
            // The countdown restarts in full, so even a very long frame advances one colour at
            // most. Without looping, the index rests on the last colour.
            changeTimeCount = changeTime;
            if (colorIndex < static_cast<int>(colorList.size()) - 1)
                ++colorIndex;
            else if (isLooping)
                colorIndex = 0;
        }
    }
    // colorIndex is a public field and the list may be shorter than it expects, so it is bounded
    // before use.
    colorIndex = std::clamp(colorIndex, 0, static_cast<int>(colorList.size()) - 1);
    auto* g = GetComponent<engine::Graphic>();
    if (!g) return;
    const engine::Color from = g->color(), to = colorList[colorIndex];
    // Moves by a share of the remaining distance: at speed 1 and a 0.1 s frame, a channel going
    // from 0 to 1 reaches 0.1, then 0.19. The cap at 1 prevents overshooting on slow frames.
    const float k = std::min(1.f, changeSpeed * dt);
    g->SetColor({from.r + (to.r - from.r) * k, from.g + (to.g - from.g) * k,
                 from.b + (to.b - from.b) * k, from.a + (to.a - from.a) * k});
}

}  // namespace quiz
