// The cache of text pictures: bounded by the bytes it holds, so a long list of
// texts drawn once (a scrolled page of cards) cannot keep every picture.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

class TextCacheTest : public uitest::UiTest {};

TEST_F(TextCacheTest, PicturesBeyondTheByteBoundAreDrawnAgain) {
    Text::ClearCache();
    GameObject* canvas = GameObject::Create("Canvas", nullptr, true);
    canvas->AddComponent<Canvas>();
    GameObject* o = GameObject::Create("Label", canvas, true);
    o->rectTransform()->SetSizeDelta({1000, 400});
    auto* label = o->AddComponent<Text>();
    label->SetFontSize(120);
    label->SetText("First");
    h->StepFrames(1);
    const auto first = Text::RenderCount();

    // The same text again comes from the cache.
    label->SetText("Second");
    h->StepFrames(1);
    label->SetText("First");
    h->StepFrames(1);
    EXPECT_EQ(Text::RenderCount(), first + 1);

    // Far fewer texts than the count bound, but big ones: about 1.6 MB each.
    for (int i = 0; i < 8; ++i) {
        label->SetText("Big picture " + std::to_string(i) + "\nwith two lines");
        h->StepFrames(1);
    }
    const auto afterBig = Text::RenderCount();
    EXPECT_EQ(afterBig, first + 9);
    label->SetText("First");
    h->StepFrames(1);
    EXPECT_EQ(Text::RenderCount(), afterBig + 1) << "the oldest picture stayed cached";
}

}  // namespace
