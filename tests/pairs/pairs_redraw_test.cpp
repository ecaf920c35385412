// The pairs clock drawn with the software backend: while it runs, each frame
// redraws only where the bar's end moved, and what the frames leave on the
// surface equals the same frame drawn whole.
#include <cstring>

#include "engine/render/display.h"
#include "engine/render/renderer.h"
#include "engine/ui/image.h"
#include "pairs_fixture.h"

namespace quiz::testing {
namespace {

class PairsRedraw : public PairsFixture {
protected:
    static void SetUpTestSuite() { backend = "software"; }
    static void TearDownTestSuite() { backend = "null"; }
};

bool SamePixels(const engine::Texture& a, const engine::Texture& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           std::memcmp(a.RawData().data(), b.RawData().data(), a.RawData().size()) == 0;
}

TEST_F(PairsRedraw, TheRunningClockRedrawsOnlyTheEndOfItsBar) {
    StartWithPictures(10);
    h.Step(1.5f);  // the cards are dealt and the clock runs
    ASSERT_TRUE(game->timerBar);
    const engine::Rect bar = game->timerBar->gameObject()->rectTransform()->WorldRect();
    const engine::Vec2 start{bar.xMin() + bar.width * 0.05f, bar.center().y};
    const float before = game->timeLeft;
    const auto partsBefore = engine::Display::framesRedrawnInPart();
    for (int i = 0; i < 90; ++i) {
        h.StepFrames(1);
        EXPECT_FALSE(engine::Display::PictureChangedAt(start)) << "frame " << i << " redrew the whole bar";
        const auto shown = engine::Display::renderer()->ReadPixels();
        const auto whole = engine::Display::CaptureScreen();
        ASSERT_TRUE(shown && whole);
        ASSERT_TRUE(SamePixels(*shown, *whole)) << "frame " << i << " differs from a whole redraw";
    }
    EXPECT_LT(game->timeLeft, before - 1.f);
    EXPECT_GT(engine::Display::framesRedrawnInPart() - partsBefore, 10u) << "the bar did not move";
}

}  // namespace
}  // namespace quiz::testing
