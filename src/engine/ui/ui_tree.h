#pragma once
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Graphic;
class ParticleSystem;
class GameObject;

// One thing the frame draws, in draw order, with what the tree above it says
// about opacity, raycasts and clipping. Shared by the renderer and the raycaster
// so that what takes a tap is what is seen on top.
struct UiItem {
    Graphic* graphic = nullptr;
    ParticleSystem* particles = nullptr;
    float alpha = 1;
    bool blocksRaycasts = true;
    bool clipped = false;
    Rect clip;  // world space
    int sortingOrder = 0;
};

void CollectUiItems(std::vector<UiItem>& out);

}  // namespace engine
