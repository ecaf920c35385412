// The contrast reader behind the every-screen walk: it must find a pale text
// where it is drawn (not where a flipped or scaled reading would look), judge
// large text by the lower bar, and leave out what a shade covers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/pixel_contrast.h"
#include "ui_fixture.h"

namespace {

// White page. Near the top a pale text (2.3:1), near the bottom a dark one
// (12.6:1); in the middle a mid-grey text (3.5:1) once at body size and once
// large; on the right a pale text under a shade.
constexpr const char* kScene = R"({"roots": [{
  "name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}],
  "children": [
    {"name": "Page", "rect": {"size": [1080, 1920]}, "components": [{"type": "Image", "color": "#FFFFFF"}],
     "children": [
       {"name": "Pale", "rect": {"pos": [-200, 700], "size": [500, 90]},
        "components": [{"type": "Text", "text": "Pale words", "fontSize": 44, "color": "#AAAAAA"}]},
       {"name": "Dark", "rect": {"pos": [-200, -700], "size": [500, 90]},
        "components": [{"type": "Text", "text": "Dark words", "fontSize": 44, "color": "#333333"}]},
       {"name": "GreySmall", "rect": {"pos": [-200, 100], "size": [500, 90]},
        "components": [{"type": "Text", "text": "Grey words", "fontSize": 44, "color": "#888888"}]},
       {"name": "GreyLarge", "rect": {"pos": [-200, -100], "size": [700, 120]},
        "components": [{"type": "Text", "text": "Grey words", "fontSize": 80, "color": "#888888"}]},
       {"name": "Shaded", "rect": {"pos": [300, 400], "size": [400, 90]},
        "components": [{"type": "Text", "text": "Under", "fontSize": 44, "color": "#BBBBBB"}]}]},
    {"name": "Shade", "rect": {"pos": [300, 400], "size": [460, 200]}, "components": [{"type": "Image", "color": "#00000080"}]}
  ]}]})";

class PixelContrastTest : public uitest::UiTest {};

TEST_F(PixelContrastTest, NamesWhatFallsShortWhereItIsDrawn) {
    Load(kScene);
    h->StepFrames(1);
    const std::vector<std::string> faults = quiz::testing::ContrastFaults(*h);
    std::string all;
    for (const auto& f : faults) all += f + "\n";
    struct Case {
        const char* path;
        bool fault;
        const char* why;
    } cases[] = {
        {"Canvas/Page/Pale ", true, "pale body text"},
        {"Canvas/Page/Dark ", false, "dark body text"},
        {"Canvas/Page/GreySmall ", true, "3.5:1 is short for body text"},
        {"Canvas/Page/GreyLarge ", false, "3.5:1 is enough for large text"},
        {"Canvas/Page/Shaded ", false, "a shade covers it: nobody is asked to read it"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(all.find(std::string("text ") + c.path) != std::string::npos, c.fault) << c.why << "\n" << all;
    // The figure is read off the pixels: #AAAAAA on white.
    EXPECT_NE(all.find("2.32:1 (#aaaaaa on #ffffff)"), std::string::npos) << all;
}

}  // namespace
