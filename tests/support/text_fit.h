#pragma once
// Reads every text the player sees on the current screen as drawn: lines its
// box had to cut, glyphs that spill out of the box, and two texts whose glyphs
// land on each other. One line per fault, naming the object and the figure.
#include <string>
#include <vector>

namespace engine::testing {
class Harness;
}

namespace quiz::testing {

struct TextFitRules {
    float slack = 2;  // canvas units of ink allowed past a box or into a neighbour
};

std::vector<std::string> TextFitFaults(engine::testing::Harness& h, const TextFitRules& rules = {});

}  // namespace quiz::testing
