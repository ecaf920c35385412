#include "presentation/loading_circle.h"

#include <cmath>

#include "engine/anim/motion.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace quiz {

void LoadingCircle::Describe(engine::Fields& f) {
    f.Field("circle", &LoadingCircle::circle);
    f.Field("counter", &LoadingCircle::counter);
}

void LoadingCircle::Update() {
    ++counter;
    const int every = engine::Motion::Reduced() ? kCalmFramesPerStep : kFramesPerStep;
    if (counter % every != 0 || !circle) return;
    auto& t = circle->transform();
    // A turn about the screen's z axis: the same in world and local space for
    // the unmirrored canvases the spinner sits on. Kept in (-360, 360] so a
    // spinner left running for hours does not lose precision.
    t.SetLocalRotation(std::fmod(t.localRotation() + kStepDegrees, 360.f));
}

ENGINE_COMPONENT(LoadingCircle);

}  // namespace quiz
