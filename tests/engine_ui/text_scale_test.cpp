// The player's text size: texts grow with it as far as their boxes allow and
// never shrink below their own size; fitted boxes grow with them. And the
// check that reads what the player sees: cut lines, spilt glyphs, overlaps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"
#include "support/text_fit.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

// Builds texts under one canvas in code, steps the harness a frame and reads back what the engine
// made of them. Two tests measure a text at scale 1, raise the scale to 1.5 and compare; the third
// lays out texts with known faults and looks for their names in the messages of the fit check. The
// scale is static state of Text and outlives a test's scene, so teardown puts it back. A frame is
// stepped after a change before sizes are read.
class TextScaleTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // A fatal failure in the base class ends just that function, so without this check the
        // canvas would be built on a fixture that did not start.
        if (HasFatalFailure()) return;
        canvas = GameObject::Create("Canvas", nullptr, true);
        canvas->AddComponent<Canvas>();
    }
    void TearDown() override {
        // A scale of 1.5 left behind would enlarge the texts of whichever test runs next in the
        // same process.
        Text::SetTextScale(1);
        UiTest::TearDown();
    }
    // Needs the canvas from SetUp. The pointer is not the caller's to delete: the first test
    // removes a label by destroying its game object.
    Text* Label(const char* name, Vec2 pos, Vec2 size, const std::string& text, int fontSize) {
        GameObject* o = GameObject::Create(name, canvas, true);
        o->rectTransform()->SetSizeDelta(size);
        o->rectTransform()->SetAnchoredPosition(pos);
        auto* t = o->AddComponent<Text>();
        t->SetFontSize(fontSize);
        t->SetText(text);
        return t;
    }
    std::vector<std::string> Faults() { return quiz::testing::TextFitFaults(*h); }

    GameObject* canvas = nullptr;
};

TEST_F(TextScaleTest, TextsGrowAsFarAsTheirBoxesAllow) {
    struct Case {
        const char* why;
        Vec2 box;
        const char* text;
        bool bestFit;
        // A 0 in atNormal skips the exact check at scale 1. The upper bounds are products: 40 ×
        // 1.5 = 60 for plain texts and 46 × 1.5 = 69 for best fit.
        int atNormal, smallest, largest;  // resolved size at 1, and the range expected at 1.5
    } cases[] = {
        {"a roomy box takes the whole scale", {900, 300}, "Play", false, 40, 60, 60},
        {"a box that holds the line only part way up", {250, 80}, "Countries", false, 40, 41, 59},
        {"a box too small even now keeps the own size", {60, 40}, "Countries of the world", false, 40, 40, 40},
        {"best fit reaches its maximum times the scale", {900, 300}, "Play", true, 46, 69, 69},
        {"best fit in a tight box never goes below its size now", {240, 70}, "Capitals", true, 0, 0, 69},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Text* t = Label("Label", {0, 0}, c.box, c.text, c.bestFit ? 46 : 40);
        t->SetResizeTextForBestFit(c.bestFit);
        // The limits 20 and 46 are set on plain texts too, where they must not count: the roomy
        // plain box is expected to reach 60.
        t->SetResizeTextMinSize(20);
        t->SetResizeTextMaxSize(46);
        // The pass before left the scale at 1.5, which would spoil the normal measurement.
        Text::SetTextScale(1);
        h->StepFrames(1);
        const int normal = t->resolvedFontSize();
        const int normalCut = t->cutLineCount();
        if (c.atNormal) {
            EXPECT_EQ(normal, c.atNormal);
        }
        Text::SetTextScale(1.5f);
        h->StepFrames(1);
        // The floor is the larger of the table's bound and the size just measured, so the last
        // row, with 0 as its bound, still fails if the text shrinks.
        EXPECT_GE(t->resolvedFontSize(), std::max(c.smallest, normal));
        EXPECT_LE(t->resolvedFontSize(), c.largest);
        EXPECT_LE(t->cutLineCount(), normalCut) << "a larger size never cuts more";
        GameObject::Destroy(t->gameObject());
        h->StepFrames(1);
    }
}

// A label sized by its fitter, in a list sized by its rows: the new scale alone
// (nothing else marked) grows both on the next frame.
TEST_F(TextScaleTest, FittedLabelsAndTheirListGrowWithTheScale) {
    GameObject* list = GameObject::Create("List", canvas, true);
    list->rectTransform()->SetSizeDelta({600, 10});
    auto* g = list->AddComponent<VerticalLayoutGroup>();
    // With control and expansion off, the group only places its row; the label's height comes from
    // the label's own fitter.
    g->SetChildControlWidth(false);
    g->SetChildControlHeight(false);
    g->SetChildForceExpandHeight(false);
    list->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    GameObject* o = GameObject::Create("Label", list, true);
    o->rectTransform()->SetSizeDelta({600, 10});
    auto* t = o->AddComponent<Text>();
    t->SetFontSize(40);
    t->SetText("The capital of the country shown above");
    o->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    h->StepFrames(1);
    const float normal = list->rectTransform()->size().y;
    const int normalLines = t->lineCount();

    Text::SetTextScale(1.5f);
    h->StepFrames(1);
    EXPECT_EQ(t->resolvedFontSize(), 60);
    EXPECT_GT(t->lineCount(), normalLines) << "the wrapped text takes more lines";
    EXPECT_NEAR(o->rectTransform()->size().y, t->preferredSize().y, 0.5f);
    // More than 1.5 because two effects multiply: taller lines and more of them. Two lines
    // becoming three would give about 1.5 × 3 / 2 = 2.25.
    EXPECT_GT(list->rectTransform()->size().y, normal * 1.5f);
    EXPECT_EQ(t->cutLineCount(), 0);
    EXPECT_TRUE(Faults().empty());
}

TEST_F(TextScaleTest, TheFitCheckNamesEachTextThatDoesNotFit) {
    Label("Fine", {0, 600}, {600, 100}, "Europe", 40);
    Text* cut = Label("Cut", {0, 400}, {300, 60}, "Many words that need three lines", 40);
    Text* spilt = Label("Spilt", {0, 200}, {100, 60}, "Overflowing", 40);
    spilt->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    // Boxes are centred on their positions, so Left spans x from -400 to 0 and Right from -100 to
    // 300. Right alignment pushes the first text into the shared strip.
    Label("Left", {-200, -200}, {400, 60}, "Asia and Africa", 40)->SetAlignment(TextAnchor::MiddleRight);
    Label("Right", {100, -200}, {400, 60}, "Oceania", 40)->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    Label("Spot", {0, -500}, {0, 0}, "Centred on a point", 40)->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    h->StepFrames(1);
    // Makes sure the scene really has the fault before the check is blamed for not naming it.
    ASSERT_GT(cut->cutLineCount(), 0);

    std::string all;
    for (const std::string& f : Faults()) all += f + "\n";
    EXPECT_NE(all.find("Canvas/Cut \"Many words that need three lines\" cuts"), std::string::npos) << all;
    EXPECT_NE(all.find("Canvas/Spilt \"Overflowing\" draws glyphs"), std::string::npos) << all;
    // The overlap message is matched in two halves, which leaves out the ink figures between them.
    EXPECT_NE(all.find("Canvas/Left \"Asia and Africa\" (ink"), std::string::npos) << all;
    EXPECT_NE(all.find(") overlaps Canvas/Right \"Oceania\""), std::string::npos) << all;
    EXPECT_EQ(all.find("Canvas/Fine"), std::string::npos) << all;
    EXPECT_EQ(all.find("Canvas/Spot"), std::string::npos) << "a text drawn around a point has no box to leave\n" << all;
}

}  // namespace
