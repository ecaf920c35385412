// Plays one Letters question of each picture-reveal mode on the real game:
// pays for a reveal, restarts the game and finds the same reveal on screen.
// Each script runs in a new process on the same data folder; the pictures are
// compared in the screenshots they take before and after the restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/gfx/texture.h"
#include "support/run_game.h"
#include "support/test_paths.h"

namespace fs = std::filesystem;

namespace {

struct Language {
    const char* name;                  // as in the language popup's button
    std::vector<std::string> answers;  // the first three questions' words, as typed
};

std::string KeyLines(const std::string& word) {
    std::string out;
    for (std::size_t i = 0; i < word.size();) {
        const auto lead = static_cast<unsigned char>(word[i]);
        const std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 4;
        const std::string ch = word.substr(i, n);
        i += n;
        if (ch != " ") out += "key " + ch + "\n";
    }
    return out;
}

void Replace(std::string& s, const std::string& from, const std::string& to) {
    for (auto p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
}

// The question card's picture area in a 540 × 960 screenshot (rows from the top).
struct Area {
    int x0 = 80, y0 = 140, x1 = 460, y1 = 380;
};

// Share of the area's pixels that differ between two screenshots.
double Difference(const fs::path& a, const fs::path& b) {
    auto ta = engine::Texture::Load(a.string());
    auto tb = engine::Texture::Load(b.string());
    if (!ta.ok() || !tb.ok()) return 1;
    const Area r;
    int differ = 0, all = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            // Texture rows count from the bottom.
            const int ty = (*ta)->height() - 1 - y;
            ++all;
            if (!((*ta)->GetPixel32(x, ty) == (*tb)->GetPixel32(x, ty))) ++differ;
        }
    return static_cast<double>(differ) / all;
}

class RevealScripts : public ::testing::TestWithParam<Language> {};

TEST_P(RevealScripts, PaidRevealsComeBackAfterARestart) {
    const Language& lang = GetParam();
    const fs::path out = fs::path(testpaths::kBinaryDir) / "reveal-scripts" / lang.name;
    fs::remove_all(out);
    fs::create_directories(out / "data");
    for (const char* script : {"1_pixel.txt", "2_planks.txt", "3_erasure.txt", "4_restored.txt"}) {
        SCOPED_TRACE(script);
        std::ifstream in(fs::path(testpaths::kTestDir) / "scripts_reveal" / script);
        ASSERT_TRUE(in);
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        Replace(s, "{out}", out.string());
        Replace(s, "{language}", lang.name);
        for (int q = 0; q < 3; ++q) Replace(s, "{type_q" + std::to_string(q + 1) + "}", KeyLines(lang.answers[q]));
        const fs::path file = out / script;
        std::ofstream(file) << s;
        const auto r = testsupport::RunGame((out / "data").string(),
                                            "--headless --backend software --seed 1 --script '" + file.string() + "'");
        ASSERT_EQ(r.exitCode, 0) << r.output;
    }
    // The paid state is what comes back, pixel for pixel.
    EXPECT_EQ(Difference(out / "pixel_paid.png", out / "pixel_restored.png"), 0);
    EXPECT_EQ(Difference(out / "planks_paid.png", out / "planks_restored.png"), 0);
    EXPECT_EQ(Difference(out / "erasure_paid.png", out / "erasure_restored.png"), 0);
    // And it is a reveal: each differs from the covered picture it started as.
    EXPECT_GT(Difference(out / "pixel_mid.png", out / "pixel_restored.png"), 0.05);
    EXPECT_GT(Difference(out / "planks_aiming.png", out / "planks_restored.png"), 0.01);
}

INSTANTIATE_TEST_SUITE_P(Languages, RevealScripts,
                         ::testing::Values(Language{"english", {"romania", "slovakia", "czech republic"}},
                                           Language{"russian", {"румыния", "словакия", "чехия"}}),
                         [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.name); });

}  // namespace
