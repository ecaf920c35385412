/*
 * Gives each test a fresh engine and the helpers to feed it and measure what it draws. SetUp fixes
 * the resource roots and then starts the harness; a test loads a prefab or builds objects and
 * advances `h`. Shot reads the screen back, and ColourBounds turns one exact colour in that
 * picture into a rectangle to compare with the expected layout.
 */
#pragma once
// A software-rendered engine at the reference size (one canvas unit = one pixel)
// with a scene loaded from a prefab file or built in code.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/prefab.h"
#include "engine/gfx/texture.h"
#include "engine/render/display.h"
#include "support/test_paths.h"
#include "engine/testing/harness.h"

namespace uitest {

inline std::string FixtureDir() { return std::string(testpaths::kTestDir) + "/engine_ui/fixtures"; }

inline std::string ReadText(const std::string& file) {
    // A file that cannot be opened gives an empty string and no error.
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::SetRoots({FixtureDir(), GEOQUIZ_ASSET_DIR});
        engine::testing::Harness::Options o;
        o.backend = "software";
        o.width = 1080;
        o.height = 1920;
        h = std::make_unique<engine::testing::Harness>(o);
        ASSERT_TRUE(h->ok()) << h->initError();
    }
    void TearDown() override {
        // The engine is torn down while its roots are still set; only then are they reset.
        h.reset();
        engine::Resources::ResetRoots();
    }

    // Instantiates a prefab text; every load error fails the test.
    void Load(const std::string& json, const std::string& name = "test.json") {
        auto prefab = engine::Prefab::Parse(json, name);
        // A failed ASSERT leaves only this function, so the calling test runs on after a bad
        // prefab.
        ASSERT_TRUE(prefab) << prefab.error();
        std::vector<std::string> errors;
        (*prefab)->InstantiateRoots(nullptr, &errors);
        for (const auto& e : errors) ADD_FAILURE() << e;
    }

    std::shared_ptr<engine::Texture> Shot() {
        auto t = engine::Display::CaptureScreen();
        EXPECT_TRUE(t);
        return t;
    }

    std::unique_ptr<engine::testing::Harness> h;
};

// Bounds (pixels, origin bottom-left, max exclusive) of every pixel of exactly this colour.
inline engine::Rect ColourBounds(const engine::Texture& t, engine::Color32 c) {
    // The bounds start inside out, so the first match sets all four. A lone pixel at (3, 5) gives
    // 3, 5 to 4, 6, and x1 still at -1 means no match.
    int x0 = t.width(), y0 = t.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            const engine::Color32 p = t.GetPixel32(x, y);
            if (p.r == c.r && p.g == c.g && p.b == c.b) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    if (x1 < 0) return {};
    return engine::Rect::MinMax(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 + 1),
                                static_cast<float>(y1 + 1));
}

inline engine::Color32 Hex(const char* hex) { return engine::ToColor32(*engine::Color::FromHex(hex)); }

}  // namespace uitest
