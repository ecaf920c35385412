// Nothing the game animates flashes more than three times a second: in every
// clip of the shipped scenes, templates and animations, the changes of
// brightness (alpha, or colour luminance) that reverse by 10% or more come no
// more often than three pairs a second, counted over a looping clip's period
// or a one-shot clip's whole length (at least a second).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

double Channel(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// The brightness a key shows: alpha, or the luminance of a colour times its alpha.
double Brightness(const json& key, const std::string& property) {
    if (property == "alpha") return key.at(1).get<double>();
    const double l = 0.2126 * Channel(key.at(1).get<double>()) + 0.7152 * Channel(key.at(2).get<double>()) +
                     0.0722 * Channel(key.at(3).get<double>());
    return l * (key.size() > 4 ? key.at(4).get<double>() : 1.0);
}

// Flashes of one curve: pairs of opposing brightness changes of 10% or more.
int Flashes(const json& curve, bool loop) {
    std::vector<double> b;
    for (const json& key : curve.at("keys")) b.push_back(Brightness(key, curve.at("property")));
    if (loop && b.size() > 1) b.push_back(b.front());
    int reversals = 0;
    double last = 0;  // the last significant change
    for (std::size_t i = 1; i < b.size(); ++i) {
        const double change = b[i] - b[i - 1];
        if (std::fabs(change) < 0.1) continue;
        if (last != 0 && (change > 0) != (last > 0)) ++reversals;
        last = change;
    }
    return (reversals + 1) / 2;
}

void Clips(const json& node, const std::string& where, std::vector<std::string>& faults) {
    if (node.is_object()) {
        if (node.contains("curves") && node.at("curves").is_array()) {
            const bool loop = node.value("loop", false);
            double length = node.value("length", 0.0);
            for (const json& curve : node.at("curves"))
                for (const json& key : curve.at("keys")) length = std::max(length, key.at(0).get<double>());
            const double window = loop ? length : std::max(1.0, length);
            for (const json& curve : node.at("curves")) {
                const std::string property = curve.value("property", "");
                if (property != "alpha" && property != "color") continue;
                const int flashes = Flashes(curve, loop);
                if (window > 0 && flashes / window > 3)
                    faults.push_back(where + " clip \"" + node.value("name", "") + "\": " + std::to_string(flashes) +
                                     " flashes in " + std::to_string(window) + " s");
            }
        }
        for (const auto& [k, v] : node.items()) Clips(v, where, faults);
    } else if (node.is_array()) {
        for (const json& v : node) Clips(v, where, faults);
    }
}

TEST(FlashRate, NoClipFlashesMoreThanThreeTimesASecond) {
    std::vector<std::string> faults;
    int files = 0;
    for (const char* folder : {"anim", "scenes", "templates"})
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(GEOQUIZ_ASSET_DIR) / folder)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            Clips(json::parse(in), entry.path().filename().string(), faults);
            ++files;
        }
    EXPECT_GT(files, 10) << "the shipped assets were not found";
    for (const std::string& f : faults) ADD_FAILURE() << f;
}

// The counting itself, on made-up curves.
TEST(FlashRate, CountsOpposingChangesOfTenPercentOrMore) {
    struct Case {
        const char* keys;
        bool loop;
        int flashes;
    } cases[] = {
        {R"([[0, 0], [0.3, 1]])", false, 0},                                  // a fade in
        {R"([[0, 1], [0.1, 0], [0.2, 1]])", false, 1},                        // one blink
        {R"([[0, 1], [0.1, 0], [0.2, 1], [0.3, 0], [0.4, 1]])", false, 2},  // two
        {R"([[0, 1], [0.5, 0.95], [1, 1]])", false, 0},                      // too faint to count
        {R"([[0, 1], [0.1, 0]])", true, 1},                                   // a looping blink
    };
    for (const Case& c : cases) {
        const json curve = {{"property", "alpha"}, {"keys", json::parse(c.keys)}};
        EXPECT_EQ(Flashes(curve, c.loop), c.flashes) << c.keys;
    }
}

}  // namespace
