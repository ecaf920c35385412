// The shipped world map drawn in the "find it" map's rect (software backend,
// 540 x 960), light and dark, around the places that are easy to get wrong:
// the pictures land in <build>/shots/map_*.png for a look by eye, and the pixel
// under a place says whose colour it was drawn in.
#include <stb/stb_image.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "content/world_map.h"
#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/testing/harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input.h"
#include "presentation/map_view.h"
#include "presentation/theme_style.h"
#include "support/test_paths.h"

namespace quiz::testing {
namespace {

using engine::Vec2;

// Longitude, latitude to the map's units (Miller cylindrical, y down).
Vec2 Project(float lon, float lat) {
    const double phi = lat * M_PI / 180;
    return {lon, static_cast<float>(-1.25 * std::log(std::tan(M_PI / 4 + 0.4 * phi)) * 180 / M_PI)};
}

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool Near(Rgb o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b) <= 12; }
};

class MapShots : public ::testing::Test {
  protected:
    MapShots() : h(Options()) {}
    static engine::testing::Harness::Options Options() {
        engine::testing::Harness::Options o;
        o.backend = "software";
        o.width = 540;
        o.height = 960;
        return o;
    }
    void SetUp() override {
        engine::Log::SetPrintEnabled(false);
        engine::Resources::SetRoots({GEOQUIZ_ASSET_DIR});
        auto* canvas = engine::GameObject::Create("Canvas", nullptr, true);
        canvas->AddComponent<engine::Canvas>();
        auto* o = engine::GameObject::Create("Map", canvas, true);
        o->rectTransform()->SetSizeDelta({1040, 1380});  // the "find it" map's rect
        view = o->AddComponent<MapView>();
        h.StepFrames(2);
        ASSERT_TRUE(view->map());
    }
    void TearDown() override {
        ThemeStyle::SetAmount(0);
        engine::SceneManager::Reset();
        h.StepFrames(1);
        engine::Resources::ResetRoots();
    }
    // Shoots the screen; the pixel under a map point.
    Rgb Shoot(const std::string& name, Vec2 mapPoint) {
        h.StepFrames(2);
        const std::string path = std::string(testpaths::kBinaryDir) + "/shots/map_" + name + ".png";
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        EXPECT_TRUE(h.Screenshot(path)) << path;
        int w = 0, hh = 0, n = 0;
        unsigned char* px = stbi_load(path.c_str(), &w, &hh, &n, 3);
        if (!px) {
            ADD_FAILURE() << "no picture at " << path;
            return {};
        }
        // Screen points count from the bottom row, the picture's rows from the top.
        const Vec2 screen = engine::Input::CanvasToScreen(view->MapToCanvas(mapPoint));
        const int x = std::clamp(static_cast<int>(screen.x), 0, w - 1);
        const int y = std::clamp(hh - 1 - static_cast<int>(screen.y), 0, hh - 1);
        const unsigned char* p = px + 3 * (y * w + x);
        Rgb c{p[0], p[1], p[2]};
        stbi_image_free(px);
        return c;
    }

    engine::testing::Harness h;
    MapView* view = nullptr;
};

// Each view: its region, where it looks (longitude, latitude) and how close
// (times the region's fit), a place to highlight, and a point whose pixel must
// not be the sea's and must be the highlight's colour (Crimea is Ukraine's),
// or the neutral land's, unlike a known piece of land (Western Sahara, New
// Caledonia), or just land.
TEST_F(MapShots, TroubleSpotsLightAndDark) {
    enum class Drawn { Highlight, Neutral, Land };
    struct Case {
        const char* name;
        const char* region;
        Vec2 lonLat;
        float zoom;
        const char* highlight;
        Vec2 probe, sea, land;  // longitude, latitude
        Drawn want;
    } cases[] = {
        {"europe_microstates", "europe", {10.5f, 43.2f}, 5, "vatican city", {11.0f, 44.6f}, {11.5f, 40.0f}, {}, Drawn::Land},
        {"crimea", "europe", {34.0f, 46.0f}, 4, "ukraine", {34.1f, 45.0f}, {33.5f, 43.5f}, {}, Drawn::Highlight},
        {"caribbean", "na", {-65.0f, 16.5f}, 4, "saint kitts and nevis", {-66.5f, 18.25f}, {-67.0f, 15.0f}, {},
         Drawn::Land},
        {"western_sahara", "africa", {-11.0f, 24.0f}, 3, "morocco", {-12.5f, 24.0f}, {-19.0f, 24.0f},
         {-10.5f, 19.0f}, Drawn::Neutral},
        {"new_caledonia", "oceania", {162.0f, -21.0f}, 3, "vanuatu", {165.3f, -21.2f}, {163.0f, -24.0f},
         {150.0f, -24.5f}, Drawn::Neutral},
    };
    for (const bool dark : {false, true}) {
        ThemeStyle::SetAmount(dark ? 1.f : 0.f);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (dark ? " dark" : " light"));
            view->FitRegion(c.region);
            h.StepFrames(1);
            view->SetView(Project(c.lonLat.x, c.lonLat.y), view->scale() * c.zoom);
            view->SetHighlight(c.highlight);
            const std::string name = std::string(c.name) + (dark ? "_dark" : "_light");
            const Rgb got = Shoot(name, Project(c.probe.x, c.probe.y));
            const Rgb sea = Shoot(name, Project(c.sea.x, c.sea.y));
            EXPECT_FALSE(got.Near(sea)) << "drawn as sea";
            if (c.want == Drawn::Highlight) {
                EXPECT_TRUE(got.Near(Shoot(name, view->map()->Find(c.highlight)->marker))) << "not the highlight's colour";
            }
            if (c.want == Drawn::Neutral) {
                const Rgb land = Shoot(name, Project(c.land.x, c.land.y));
                EXPECT_FALSE(got.Near(land)) << "drawn as a place";
                EXPECT_FALSE(land.Near(sea));
            }
        }
    }
}

// A learn card's locator: a small square centred on the place, which shows
// in the highlight's colour (France on its mainland, not in the middle of the
// oceans its overseas departments span; a microstate in its ring).
TEST_F(MapShots, ALocatorShowsItsPlace) {
    view->gameObject()->rectTransform()->SetSizeDelta({196, 196});
    const Rgb highlight{240, 128, 25};  // the light theme's
    for (const char* id : {"france", "united states of america", "russia", "andorra", "kiribati", "norway"}) {
        SCOPED_TRACE(id);
        view->FitRegion("all");
        h.StepFrames(1);
        view->SetHighlight(id);
        view->CentreOn(id);
        const MapPlace* p = view->map()->Find(id);
        ASSERT_TRUE(p);
        const Rgb got = Shoot(std::string("locator_") + id, p->marker);
        if (p->markerRadius > 0)
            EXPECT_FALSE(got.Near({175, 211, 236})) << "the sea at its marker";  // the light sea
        else
            EXPECT_TRUE(got.Near(highlight)) << got.r << "," << got.g << "," << got.b;
    }
}

}  // namespace
}  // namespace quiz::testing
