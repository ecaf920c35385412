// A picture under a reveal mode's cover offers no zoom: the zoom would show the
// whole picture the player has not paid to see. A plain picture zooms.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "play/image_to_zoom.h"
#include "play/reveal_picture.h"
#include "presentation/zoom_image.h"
#include "reveal_fixture.h"

namespace quiz::testing {
namespace {

class CoveredZoom : public RevealFixture {};

TEST_F(CoveredZoom, OnlyAPlainPictureZoomsWhenPressed) {
    struct Case {
        GameMode mode;
        bool zooms;
    };
    for (const Case c : {Case{GameMode::Default, true}, Case{GameMode::Pixel, false}, Case{GameMode::Planks, false},
                         Case{GameMode::Erasure, false}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        ASSERT_NO_FATAL_FAILURE(OpenQuestion(c.mode));
        const engine::Vec2 centre = RevealPicture::ShownWorldRect(*Picture()).center();
        const engine::Vec2 at = engine::Camera::WorldToScreenPoint({centre.x, centre.y, 0});
        engine::Input::PostMouseButton(0, true, at);
        h.StepFrames(1);
        engine::Input::PostMouseButton(0, false, at);
        h.StepFrames(2);
        EXPECT_EQ(ZoomImage::AnyOpen(), c.zooms);
        ZoomImage::CloseTop();
        h.StepFrames(2);
    }
}

}  // namespace
}  // namespace quiz::testing
