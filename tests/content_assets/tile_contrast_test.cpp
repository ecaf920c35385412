// Answer tiles stay readable in every state they animate to: the label's colour
// against each state's tile colour keeps a contrast of at least 4.5:1.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using nlohmann::json;

json Read(const std::string& relative) {
    std::ifstream in(std::string(GEOQUIZ_ASSET_DIR) + "/" + relative);
    return json::parse(in);
}

// Undoes the sRGB gamma for one channel in 0..1, since luminance weights apply only to linear
// light: 0.5 becomes about 0.214.
double Channel(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double Luminance(double r, double g, double b) {
    return 0.2126 * Channel(r) + 0.7152 * Channel(g) + 0.0722 * Channel(b);
}
// Argument order does not matter; the result runs from 1 for equal luminances to 1.05 / 0.05 = 21
// for white against black.
double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// Expects "#RRGGBB": part(1) reads the two digits at offset 3, so "80" gives 128 / 255. Digits
// after the sixth are ignored.
double HexLuminance(const std::string& hex) {
    auto part = [&](int i) { return std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16) / 255.0; };
    return Luminance(part(0), part(1), part(2));
}

// Depth-first search, parent before children. The result points into the given document, which
// must outlive it.
const json* FindNode(const json& node, const std::string& name) {
    if (node.value("name", "") == name) return &node;
    // Indexing a const json by an absent key is undefined, hence the check first.
    if (node.contains("children"))
        for (const auto& c : node["children"])
            if (const json* f = FindNode(c, name)) return f;
    return nullptr;
}

TEST(TileContrast, AnswerTileLabelsReadInEveryState) {
    const json scene = Read("scenes/game.json");
    const json* tile = nullptr;
    for (const auto& root : scene["roots"])
        if (!tile) tile = FindNode(root, "Answer0");
    ASSERT_NE(tile, nullptr);
    const json* label = FindNode(*tile, "a_text");
    ASSERT_NE(label, nullptr);
    std::string text, idle;
    for (const auto& c : (*label)["components"])
        if (c["type"] == "Text") text = c["color"];
    for (const auto& c : (*tile)["components"])
        if (c["type"] == "Image") idle = c["color"];
    ASSERT_FALSE(text.empty());
    const double labelL = HexLuminance(text);
    EXPECT_GE(Contrast(labelL, HexLuminance(idle)), 4.5) << "idle";

    const json controller = Read("anim/AnswerButton.json");
    int checked = 0;
    for (const auto& state : controller["states"]) {
        if (!state.contains("clip")) continue;
        for (const auto& curve : state["clip"]["curves"]) {
            // A curve without a path counts as having an empty one.
            if (curve["property"] != "color" || curve.value("path", "") != "") continue;
            // The last key holds the colour the clip ends on; elements 1 to 3 are its red, green
            // and blue.
            const auto& last = curve["keys"].back();
            const double l = Luminance(last[1], last[2], last[3]);
            EXPECT_GE(Contrast(labelL, l), 4.5) << state["name"];
            ++checked;
        }
    }
    // Without this count, a controller with no matching curves would pass unchecked.
    EXPECT_GE(checked, 3) << "right, wrong and the wrong shown at start";
}

}  // namespace
