#pragma once
// The result of a daily challenge: the card as it will be shared (number,
// score, streak, then each question's mode over a tick or a cross, drawn with
// sprites because the game's font has no emoji), the streaks, the days played,
// the average and the distribution of scores, and one button that copies the
// shared text to the clipboard and says so.
#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "popups/i_generic_popup.h"

namespace quiz {

class DailyResultPopup : public engine::Component, public IGenericPopup {
public:
    engine::Ref<engine::Text> headline;
    engine::Ref<engine::GameObject> flame;
    engine::Ref<engine::Text> streak;
    engine::Ref<engine::GameObject> modes;
    engine::Ref<engine::GameObject> marks;
    engine::Ref<engine::Text> stats;
    engine::Ref<engine::Text> distributionTitle;
    engine::Ref<engine::GameObject> bars;
    engine::Ref<engine::Button> copy;
    engine::Ref<engine::Text> copyLabel;

    // Opens the result of `day` over the menu (nothing when a popup is up).
    static void Show(int day);

    void Awake() override;
    void OnOpen() override {}
    void OnClose() override {}
    void Fill(int day);
    void Copy();

    static void Describe(engine::Fields& f);

private:
    std::string shareText_;
};

}  // namespace quiz
