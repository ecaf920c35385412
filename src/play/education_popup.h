#pragma once
// On each shown tutorial arrow: after its first second on screen, any key or
// touch takes the arrow and its bubble away and starts the prompts' cool-down.
// It also marks the prompt seen, in its first frame: by then the frame that
// placed the prompt has been drawn, so a prompt torn down before it ever showed
// (the scene left during its delay) stays unseen.
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"

namespace quiz {

class EducationPopup : public engine::Component {
  public:
    float timer = 0;
    float timeToWait = 1;
    bool timerSet = true;
    engine::Ref<engine::GameObject> textField;
    // Starts the prompts' cool-down (set by the prompts that showed it).
    std::function<void()> dismissed;
    // The preference to set once the prompt has been on screen.
    std::string seenKey;

    void Update() override;

    static void Describe(engine::Fields&) {}
};

}  // namespace quiz
