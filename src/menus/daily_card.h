#pragma once
// The home screen's daily challenge card: today's number, its state (new, in
// progress, done with the score, or refused while the clock shows a day before
// the last one played), the countdown to the next UTC midnight, the button that
// plays or continues today's challenge (or shows its result once done), and the
// Practice button. After a daily run it opens the result.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace quiz {

class DailyCard : public engine::Component {
public:
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> status;
    engine::Ref<engine::Text> countdown;
    engine::Ref<engine::Button> play;
    engine::Ref<engine::Text> playLabel;
    engine::Ref<engine::Button> practice;

    void Awake() override;
    void Start() override;
    void Update() override;

    void Play();
    void Practice();
    // Rewrites the texts for `now` (unix seconds); what did not change is left alone.
    void Refresh(std::int64_t now);

    static void Describe(engine::Fields& f);

private:
    engine::Routine ShowFinishedResult();
    std::int64_t shownSecond_ = -1;
};

}  // namespace quiz
