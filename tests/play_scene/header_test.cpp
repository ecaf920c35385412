// The question screen's header as the player reads it at a glance: the run's
// progress is a bar in the header's own blue with a fill that stands out, on
// one line left of its count, in the light and the dark theme.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/level_data.h"
#include "engine/testing/harness.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "play_scene/scene_fixture.h"
#include "presentation/theme_style.h"

namespace quiz::testing {
namespace {

// Opens the question screen on a stored queue, then checks the progress bar in the top bar twice
// over: its place and fill width once, and its drawn colours under the light and the dark theme.
// Hue reduces a colour to an angle in degrees, so that track and header can be compared by tint
// whatever their brightness. The theme amount is static state that outlives a test, so TearDown
// sets it back to 0.
float Hue(engine::Color c) {
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b}), d = hi - lo;
    if (d <= 0) return 0;
    // Adding 6 before the fmod keeps reds that lean to blue positive: (g - b) / d = -0.5 gives
    // 5.5, so 330 and not -30.
    if (hi == c.r) return 60 * std::fmod((c.g - c.b) / d + 6, 6.f);
    if (hi == c.g) return 60 * ((c.b - c.r) / d + 2);
    return 60 * ((c.r - c.g) / d + 4);
}

class HeaderTest : public SceneFixture {
  protected:
    void TearDown() override {
        ThemeStyle::SetAmount(0);
        SceneFixture::TearDown();
    }
    engine::Color Drawn(const char* path) const {
        const auto* image = h.Find(path)->GetComponent<engine::Image>();
        return ThemeStyle::Drawn(*image, ThemeStyle::InPalette(image->color()));
    }
};

TEST_F(HeaderTest, ProgressIsABarInTheHeadersBlueWithAClearFillLeftOfItsCount) {
    SetCategory("europe_Flag", 10);
    LevelDataListWrapper q;
    for (const char* id : {"france", "germany", "italy", "spain", "poland", "norway"})
        q.Levels.push_back(LevelData{id, {"austria", "sweden", "finland"}, id});
    // The index counts from zero, so 4 is the fifth question.
    q.CurrentLevelIndex = 4;
    QuestionQueueStore::Save(category, q);
    ThemeStyle::Install();
    OpenGame();

    const auto bar = engine::testing::CanvasRectOf(h.Find("GameCanvas/TopBar/Progress"));
    const auto count = engine::testing::CanvasRectOf(h.Find("GameCanvas/TopBar/TaskLevel"));
    const auto fill = engine::testing::CanvasRectOf(h.Find("GameCanvas/TopBar/Progress/Fill"));
    // The lines below dereference these three, so a missing one has to end the test here.
    ASSERT_TRUE(bar && count && fill);
    EXPECT_LE(bar->xMax(), count->xMin());
    EXPECT_NEAR(bar->center().y, count->center().y, 4.f);
    EXPECT_GT(fill->width, 0) << "the fifth question of ten shows progress";
    EXPECT_LT(fill->width, bar->width);

    for (float dark : {0.f, 1.f}) {
        SCOPED_TRACE(dark > 0 ? "dark" : "light");
        ThemeStyle::SetAmount(dark);
        const engine::Color header = Drawn("GameCanvas/TopBar");
        const engine::Color track = Drawn("GameCanvas/TopBar/Progress");
        const engine::Color done = Drawn("GameCanvas/TopBar/Progress/Fill");
        EXPECT_GE(ThemeStyle::Contrast(done, track), 3.0) << "the fill stands out of its track";
        EXPECT_GE(ThemeStyle::Contrast(track, header), 1.3) << "the track is seen on the header";
        // The plain difference works because blue lies near 240, far from the wrap at 360. A grey
        // track has hue 0 and would fail.
        EXPECT_LT(std::fabs(Hue(track) - Hue(header)), 20.f) << "and is of its colour";
    }
}

}  // namespace
}  // namespace quiz::testing
