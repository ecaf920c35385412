#pragma once
// Reads contrast off the drawn picture: every text and icon on the screen now
// shown against the pixels actually behind it, found by drawing the frame once
// as it is and once with those texts and icons hidden. One line per fault,
// naming the object and the figure.
#include <string>
#include <vector>

namespace engine {
class Sprite;
namespace testing {
class Harness;
}
}  // namespace engine

namespace quiz::testing {

struct ContrastRules {
    float text = 4.5f;       // body text
    float largeText = 3.f;   // large text: 24 dp, or 18.7 dp bold
    float icon = 3.f;        // icons and state marks
    float largeSize = 63;    // 24 dp in canvas units
    float largeBoldSize = 49;
};

// Whether a picture is one shape drawn in its image's tint (white or grey
// pixels only): an icon. Coloured pictures (coins, flags) carry their own contrast.
bool IsTintedIcon(const engine::Sprite& sprite);

// Faults on the screen now shown. Only what a player can read counts: texts and
// icons of controls that are switched off, half-faded ones and ones covered by
// something drawn above them (a popup's shade) are left out.
std::vector<std::string> ContrastFaults(engine::testing::Harness& h, const ContrastRules& rules = {});

}  // namespace quiz::testing
