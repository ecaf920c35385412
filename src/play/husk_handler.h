#pragma once
// A film flake: when it is switched on it plays its particles, and once they
// have lived their time it goes back to the erasure mode's pool.
#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace quiz {

class HuskHandler : public engine::Component {
public:
    void OnEnable() override;
    void Update() override;
    static void Describe(engine::Fields&) {}

private:
    float age_ = 0;
};

}  // namespace quiz
