#pragma once
// Measures what a fingertip can press on the current screen: every control a
// tap could reach, its rectangle in canvas units, and the neighbours that
// crowd it. One line per fault, naming the object and the figure.
#include <string>
#include <vector>

namespace engine::testing {
class Harness;
}

namespace quiz::testing {

struct TapTargetRules {
    float minimum = 126;  // 48 dp in canvas units
    float gap = 21;       // 8 dp
};

// Faults on the screen now shown: a control smaller than the minimum whose
// minimum-sized circle around its centre reaches another control (or that
// circle of another small control), or that lies closer than the gap to a
// neighbour. Controls of the minimum size or more may touch.
std::vector<std::string> TapTargetFaults(engine::testing::Harness& h, const TapTargetRules& rules = {});

}  // namespace quiz::testing
