#pragma once
// The win popups' offer to multiply the question's coins for a rewarded video:
// labels itself with the setting coinsMultiplayer followed by "X" (3X). The
// popup that owns it shows the video and pays.
#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace quiz {

class MultiplyCoinsButton : public engine::Component {
public:
    engine::Ref<engine::Text> multiplayer;
    engine::Ref<engine::Button> but;

    void Awake() override;
    void Start() override;
    // Usable exactly while a rewarded video is ready.
    void Update() override;
    // The button's own click: nothing here (the popup wires the video).
    void ShowAd() {}
    // The multiplier of the settings (3 without settings).
    static int Multiplier();
    // The label: the multiplier and "X" (the language's own form where it has one).
    static std::string Label();

    static void Describe(engine::Fields& f);
};

}  // namespace quiz
