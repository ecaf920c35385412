// Frames that redraw only what changed must leave the same pixels as a frame
// drawn whole: the real game scene with the tutorial arrow bobbing, the map
// zooming and panning, an answer's animations, drawn with the software backend
// and compared after every frame.
#include <algorithm>
#include <cstring>
#include <string>

#include "engine/render/display.h"
#include "engine/render/renderer.h"
#include "engine/ui/input.h"
#include "play/chose_an_answer_manager.h"
#include "play/education.h"
#include "play/level_state_controller.h"
#include "play_scene/scene_fixture.h"
#include "support/shown_session.h"

namespace quiz::testing {
namespace {

class PartialRedraw : public SceneFixture {
protected:
    static void SetUpTestSuite() { backend = "software"; }
    static void TearDownTestSuite() { backend = "null"; }
    static Education* Prompts() { return dynamic_cast<Education*>(quiz::testing::ShownPart(&quiz::ScreenParts::educ).get()); }
    void SetUp() override {
        SceneFixture::SetUp();
        settings->enableEducation = true;
    }

    // Where two pictures differ, as a box; empty when they are the same.
    static std::string Differences(const engine::Texture& a, const engine::Texture& b) {
        if (a.width() != b.width() || a.height() != b.height()) return "the sizes differ";
        const auto& pa = a.RawData();
        const auto& pb = b.RawData();
        int x0 = a.width(), y0 = a.height(), x1 = -1, y1 = -1;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * a.width() + x) * 4;
                if (std::memcmp(&pa[i], &pb[i], 4) == 0) continue;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
        if (x1 < 0) return "";
        return "pixels differ from a whole redraw in x " + std::to_string(x0) + "-" + std::to_string(x1) + ", y " +
               std::to_string(y0) + "-" + std::to_string(y1) + " (rows from the top)";
    }

    // Steps `frames` frames; after each, what the frames left on the surface
    // must equal the same frame drawn whole.
    void StepAndCompare(int frames) {
        for (int i = 0; i < frames; ++i) {
            h.StepFrames(1);
            const auto shown = engine::Display::renderer()->ReadPixels();
            const auto whole = engine::Display::CaptureScreen();
            ASSERT_TRUE(shown && whole);
            ASSERT_EQ(Differences(*shown, *whole), "") << "frame " << i;
        }
    }


    // One question of `key`: the arrow bobbing over it, then a wrong answer's
    // animations, the lost life and the right answer shown.
    void PlayAndCompare(const std::string& key, bool map) {
        SetCategory(key, 3);
        OpenGame(2.f);
        quiz::Education::TryToEducate(LocalizationItemType::education_hints, h.Find("GameCanvas/TopBar/Hints"));
        ASSERT_TRUE(h.StepUntil([] { return Prompts() && Prompts()->shownArrow(); }, 5));
        h.Step(1.f);  // the bubble has come in; the arrow bobs
        const auto drawnBefore = engine::Display::framesRendered();
        const auto partsBefore = engine::Display::framesRedrawnInPart();
        ASSERT_NO_FATAL_FAILURE(StepAndCompare(40));
        const auto parts = engine::Display::framesRedrawnInPart() - partsBefore;
        EXPECT_GT(parts, 10u) << "the arrow does not move";
        EXPECT_EQ(engine::Display::framesRendered() - drawnBefore, parts) << "a frame of the arrow was drawn whole";
        if (map) {
            // A zoom under the pointer and a drag of the map.
            ASSERT_TRUE(h.Wheel("GameCanvas/Level/MapQuestion/View", 40, 30, 1));
            ASSERT_NO_FATAL_FAILURE(StepAndCompare(15));
            ASSERT_TRUE(h.Drag("GameCanvas/Level/MapQuestion/View", 60, -40));
            ASSERT_NO_FATAL_FAILURE(StepAndCompare(15));
        }
        Tap(WrongAnswer());
        ASSERT_NO_FATAL_FAILURE(StepAndCompare(60));
    }
};

TEST_F(PartialRedraw, FlagQuestionFramesShowWhatWholeFramesShow) { PlayAndCompare("europe_Flag", false); }
TEST_F(PartialRedraw, MapQuestionFramesShowWhatWholeFramesShow) { PlayAndCompare("europe_Map", true); }

}  // namespace
}  // namespace quiz::testing
