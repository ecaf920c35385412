// The backends behind the one draw path: window (on SDL's off-screen driver, and a
// real X window under Xvfb when it is installed), software and null.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/assets/resources.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/gfx/image_assets.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/renderer.h"
#include "support/test_paths.h"
#include "engine/testing/harness.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input.h"

using namespace engine;

namespace {

// A canvas with one red 540 × 960 image in its middle.
void BuildScene() {
    GameObject* canvas = GameObject::Create("Canvas", nullptr, true);
    canvas->AddComponent<Canvas>();
    GameObject* box = GameObject::Create("Box", canvas, true);
    box->rectTransform()->SetSizeDelta({540, 960});
    box->AddComponent<Image>()->SetColor({1, 0, 0, 1});
}

std::shared_ptr<Texture> Render(const std::string& backend, int w, int hgt) {
    engine::testing::Harness::Options o;
    o.backend = backend;
    o.width = w;
    o.height = hgt;
    engine::testing::Harness h(o);
    EXPECT_TRUE(h.ok()) << h.initError();
    EXPECT_EQ(Display::backend(), backend);
    BuildScene();
    h.StepFrames(2);
    return Display::CaptureScreen();
}

TEST(Backends, EveryBackendShowsTheSameFrame) {
    auto software = Render("software", 540, 960);
    auto none = Render("null", 540, 960);
    ASSERT_TRUE(software && none);
    EXPECT_EQ(software->GetPixel32(270, 480), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(software->RawData(), none->RawData());
#ifndef __SANITIZE_ADDRESS__
    // SDL's off-screen video driver probes and unloads EGL, whose allocations the
    // leak checker then cannot place; sanitizer builds see the window under Xvfb below.
    auto window = Render("window", 540, 960);
    ASSERT_TRUE(window);
    EXPECT_EQ(software->RawData(), window->RawData());
#endif
}

TEST(Backends, ALandscapeWindowLetterboxesThePortraitCanvas) {
    auto shot = Render("software", 1920, 1080);
    ASSERT_TRUE(shot);
    // 1080 high shows the 1920-unit canvas at 0.5625: 607.5 wide, centred.
    const Rect v = Camera::Viewport();
    EXPECT_NEAR(v.width, 607.5f, 0.01f);
    EXPECT_NEAR(v.x, (1920 - 607.5f) / 2, 0.01f);
    EXPECT_EQ(shot->GetPixel32(100, 540), (Color32{0, 0, 0, 255})) << "bar";
    EXPECT_EQ(shot->GetPixel32(960, 540), (Color32{255, 0, 0, 255})) << "centre";
    // The red box is half the canvas wide.
    int red = 0;
    for (int x = 0; x < 1920; ++x) red += shot->GetPixel32(x, 540) == Color32{255, 0, 0, 255} ? 1 : 0;
    EXPECT_NEAR(red, 607.5 / 2, 1.5);
    // Screen and canvas positions map back and forth.
    const Vec2 c = Input::ScreenToCanvas(Input::CanvasToScreen({100, 1800}));
    EXPECT_NEAR(c.x, 100, 1e-3);
    EXPECT_NEAR(c.y, 1800, 1e-3);
}

TEST(Renderer, UploadsATextureAgainOnlyWhenItChanged) {
    auto r = Renderer::CreateSoftware(64, 64);
    ASSERT_TRUE(r);
    auto tex = std::make_shared<Texture>(8, 8);
    tex->Fill({0, 0, 255, 255});
    DrawList list;
    const Vec3 q[4] = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    list.Quad(tex, q, {0, 0, 1, 1}, Color::White());
    r->Draw(list);
    r->Draw(list);
    EXPECT_EQ(r->Uploads(), 1u);
    tex->SetPixel32(0, 0, {255, 255, 255, 255});
    r->Draw(list);
    EXPECT_EQ(r->Uploads(), 2u);
    // A texture nobody holds any more leaves the renderer's cache.
    list.Clear();
    tex.reset();
    r->Draw(list);
    EXPECT_EQ(r->CachedTextures(), 0u);
}

// Stretched and tinted copies are kept at their on-screen size: what shows must
// still follow the texture's pixels, the tint and the alpha of every draw.
TEST(Renderer, KeptCopiesFollowTheTextureTintAndAlpha) {
    const int w = Screen::width(), hgt = Screen::height();  // where the camera puts world units
    auto r = Renderer::CreateSoftware(w, hgt);
    ASSERT_TRUE(r);
    auto tex = std::make_shared<Texture>(2, 2);
    tex->Fill({255, 255, 255, 255});
    const Vec3 q[4] = {{-3, -3, 0}, {-3, 3, 0}, {3, 3, 0}, {3, -3, 0}};
    auto centre = [&](Color tint, Color background = Color::Black()) {
        DrawList list;
        list.Quad(tex, q, {0, 0, 1, 1}, tint);
        r->Clear(background);
        r->Draw(list);
        return r->ReadPixels()->GetPixel32(w / 2, hgt / 2);
    };
    struct Case {
        const char* what;
        Color tint;
        Color32 expected;
    };
    const Case cases[] = {
        {"white", Color::White(), {255, 255, 255, 255}},
        {"tinted red", {1, 0, 0, 1}, {255, 0, 0, 255}},
        {"tinted green", {0, 1, 0, 1}, {0, 255, 0, 255}},
        {"half transparent over black", {1, 1, 1, 0.5f}, {128, 128, 128, 255}},
    };
    for (int round = 0; round < 2; ++round)  // the second round draws from kept copies
        for (const auto& c : cases) {
            const Color32 got = centre(c.tint);
            EXPECT_NEAR(got.r, c.expected.r, 1) << c.what;
            EXPECT_NEAR(got.g, c.expected.g, 1) << c.what;
            EXPECT_NEAR(got.b, c.expected.b, 1) << c.what;
        }
    tex->Fill({0, 0, 255, 255});
    EXPECT_EQ(centre(Color::White()), (Color32{0, 0, 255, 255})) << "a changed texture shows its new pixels";
    // A quad that is no axis-aligned rectangle is drawn as triangles, in its place.
    DrawList turned;
    const Vec3 diamond[4] = {{0, -3, 0}, {-3, 0, 0}, {0, 3, 0}, {3, 0, 0}};
    turned.Quad(nullptr, diamond, {0, 0, 1, 1}, {0, 1, 0, 1});
    r->Clear(Color::Black());
    r->Draw(turned);
    auto shot = r->ReadPixels();
    EXPECT_EQ(shot->GetPixel32(w / 2, hgt / 2), (Color32{0, 255, 0, 255}));
    const int off = static_cast<int>(2.5f * Camera::PixelsPerWorldUnit());
    EXPECT_EQ(shot->GetPixel32(w / 2 - off, hgt / 2 - off), (Color32{0, 0, 0, 255}))
        << "a corner of the square around it stays outside the diamond";
}

// A unit square (two triangles) and its outline, as a map's country would come.
const std::vector<Vec2> kSquare{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
const std::vector<std::uint32_t> kSquareTriangles{0, 1, 2, 0, 2, 3};
const std::vector<std::vector<std::uint32_t>> kSquareRing{{0, 1, 2, 3}};

Color32 PixelAtWorld(const Texture& shot, Vec2 world) {
    const Vec2 s = Camera::WorldToScreenPoint({world.x, world.y, 0});
    return shot.GetPixel32(static_cast<int>(s.x), static_cast<int>(s.y));
}

TEST(Meshes, FillsAndOutlinesLandWhereTheirPlacementPutsThem) {
    auto r = Renderer::CreateSoftware(Screen::width(), Screen::height());
    ASSERT_TRUE(r);
    const auto fill = Mesh::Fill(kSquare, kSquareTriangles);
    const auto outline = Mesh::Outline(kSquare, kSquareRing, 0.2f);
    const Color32 red{255, 0, 0, 255}, green{0, 255, 0, 255}, black{0, 0, 0, 255};
    struct Case {
        const char* what;
        MeshPlacement placement;  // the square in world units: offset .. offset + scale
        Vec2 inside, edge, corner, outside;
    } cases[] = {
        {"scaled about the origin", {{2, 2}, {-1, -1}}, {0, 0}, {-1, 0}, {-1, -1}, {1.5f, 0}},
        {"moved right", {{2, 2}, {0.5f, -1}}, {1.5f, 0}, {2.5f, 0}, {2.5f, 1}, {0, 0}},
        // Map units run y down: a negative scale flips the square, which still covers its place.
        {"flipped upside down", {{2, -2}, {-1, 1}}, {0, 0}, {0, 1}, {1, -1}, {0, 2}},
    };
    for (const Case& c : cases) {
        DrawList list;
        list.DrawMesh(fill, c.placement, {1, 0, 0, 1});
        list.DrawMesh(outline, {{c.placement.scale.x, c.placement.scale.y}, c.placement.offset}, {0, 1, 0, 1});
        r->Clear(Color::Black());
        r->Draw(list);
        auto shot = r->ReadPixels();
        ASSERT_TRUE(shot);
        EXPECT_EQ(PixelAtWorld(*shot, c.inside), red) << c.what;
        EXPECT_EQ(PixelAtWorld(*shot, c.edge), green) << c.what << ": the border";
        EXPECT_EQ(PixelAtWorld(*shot, c.corner), green) << c.what << ": the sides meet at the corner";
        EXPECT_EQ(PixelAtWorld(*shot, c.outside), black) << c.what;
    }
    // The same polygon drawn at once in world space gives the same pixels as the kept mesh.
    std::vector<Vec2> world;
    for (Vec2 p : kSquare) world.push_back(Vec2{p.x * 2 - 1, p.y * 2 - 1});
    DrawList once, kept;
    once.Polygon(world, kSquareTriangles, {0, 0, 1, 1});
    kept.DrawMesh(fill, {{2, 2}, {-1, -1}}, {0, 0, 1, 1});
    r->Clear(Color::Black());
    r->Draw(once);
    auto a = r->ReadPixels();
    r->Clear(Color::Black());
    r->Draw(kept);
    auto b = r->ReadPixels();
    EXPECT_EQ(a->RawData(), b->RawData());
    EXPECT_EQ(PixelAtWorld(*a, {0, 0}), (Color32{0, 0, 255, 255}));
    // A border seen from afar skips detail finer than itself and still runs the whole way round.
    std::vector<Vec2> dense;
    std::vector<std::uint32_t> loop;
    for (int i = 0; i < 100; ++i) dense.push_back({i / 100.f, 0});  // the bottom side in 100 steps
    for (Vec2 corner : {Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}) dense.push_back(corner);
    for (std::uint32_t i = 0; i < dense.size(); ++i) loop.push_back(i);
    const std::vector<std::vector<std::uint32_t>> denseRing{loop};
    const auto fine = Mesh::Outline(dense, denseRing, 0.2f), coarse = Mesh::Outline(dense, denseRing, 0.2f, 0.2f);
    EXPECT_LE(coarse->vertices().size() * 10, fine->vertices().size());
    DrawList far;
    far.DrawMesh(coarse, {{2, 2}, {-1, -1}}, {0, 1, 0, 1});
    r->Clear(Color::Black());
    r->Draw(far);
    auto farShot = r->ReadPixels();
    // (Corners may be cut by up to minSegment; the middles of the sides stay on the line.)
    for (Vec2 edge : {Vec2{0, -1}, Vec2{-0.5f, -1}, Vec2{1, 0}, Vec2{0, 1}, Vec2{-1, 0.5f}})
        EXPECT_EQ(PixelAtWorld(*farShot, edge), green) << edge.x << ", " << edge.y;
    // Triangles naming points that are not there are left out, not read past the end.
    const std::vector<std::uint32_t> broken{0, 1, 2, 0, 2, 9};
    EXPECT_EQ(Mesh::Fill(kSquare, broken)->vertices().size(), 3u);
}

// Draws one kept square wherever `offset` says, through the canvas like any graphic.
class MeshProbe : public Graphic {
public:
    std::shared_ptr<const Mesh> mesh = Mesh::Fill(kSquare, kSquareTriangles);
    Vec2 offset{-1, -1};
    void Draw(DrawList& out, float) override { out.DrawMesh(mesh, {{2, 2}, offset}, {1, 1, 0, 1}); }
};

TEST(Meshes, AStillMeshIsNotDrawnAgainAndAMovedOneIs) {
    engine::testing::Harness::Options o;
    o.backend = "software";
    engine::testing::Harness h(o);
    ASSERT_TRUE(h.ok()) << h.initError();
    GameObject* canvas = GameObject::Create("Canvas", nullptr, true);
    canvas->AddComponent<Canvas>();
    MeshProbe* probe = GameObject::Create("Probe", canvas, true)->AddComponent<MeshProbe>();
    h.StepFrames(3);
    const auto drawn = Display::framesRendered();
    h.StepFrames(5);
    EXPECT_EQ(Display::framesRendered(), drawn) << "nothing moved";
    probe->offset = {0, -1};
    h.StepFrames(1);
    EXPECT_EQ(Display::framesRendered(), drawn + 1) << "the moved mesh is drawn once";
    auto shot = Display::CaptureScreen();
    EXPECT_EQ(PixelAtWorld(*shot, {1.5f, 0}), (Color32{255, 255, 0, 255}));
    // The same contents in a new mesh is another picture as far as the frame knows.
    probe->mesh = Mesh::Fill(kSquare, kSquareTriangles);
    h.StepFrames(1);
    EXPECT_EQ(Display::framesRendered(), drawn + 2);
}

TEST(ImageAssets, SpritesTakeTheirSidecarSettings) {
    Resources::SetRoots({std::string(testpaths::kTestDir) + "/engine_ui/fixtures"});
    auto sprite = Resources::Load<Sprite>("sprites/panel");
    Resources::ResetRoots();
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->border().left, 24);
    EXPECT_EQ(sprite->border().top, 24);
    EXPECT_EQ(sprite->rect().width, 64);

    struct Case {
        const char* meta;
        bool ok;
    } cases[] = {{R"({"pivot": [0, 1], "border": [1, 2, 3, 4]})", true},
                 {R"({"border": [40, 0, 40, 0]})", false},  // left and right overlap on 64 pixels
                 {R"({"border": [1, 2, 3]})", false},
                 {R"({"pivot": "middle"})", false},
                 {"not json", false}};
    for (const Case& c : cases) {
        auto s = Sprite::FromTexture(std::make_shared<Texture>(64, 64));
        EXPECT_EQ(ApplySpriteMeta(*s, c.meta), c.ok) << c.meta;
        if (!c.ok) {
            EXPECT_TRUE(s->border().IsZero()) << c.meta << " changed the sprite";
        }
    }
}

TEST(WindowBackend, WindowPointsMapToScreenPixels) {
    struct Case {
        const char* name;
        Vec2 point, window, screen, want;
    } cases[] = {
        {"same size, y flipped", {100, 200}, {540, 960}, {540, 960}, {100, 760}},
        {"HiDPI at twice the points", {100, 200}, {540, 960}, {1080, 1920}, {200, 1520}},
        {"top-left corner", {0, 0}, {540, 960}, {1080, 1920}, {0, 1920}},
        {"bottom-right corner", {540, 960}, {540, 960}, {1080, 1920}, {1080, 0}},
        {"uneven scale", {300, 100}, {600, 400}, {900, 1000}, {450, 750}},
    };
    for (const Case& c : cases) {
        const Vec2 got = Display::WindowPointToScreen(c.point, c.window, c.screen);
        EXPECT_NEAR(got.x, c.want.x, 1e-3) << c.name;
        EXPECT_NEAR(got.y, c.want.y, 1e-3) << c.name;
    }
}

#ifndef __SANITIZE_ADDRESS__  // the off-screen video driver's EGL probe, as above
// Notes what reaches it from the window.
class WindowProbe : public Component {
public:
    std::vector<std::string> seen;
    void OnApplicationPause(bool paused) override { seen.push_back(paused ? "paused" : "resumed"); }
    void Update() override {
        if (Input::GetKeyDown("escape")) seen.push_back("escape");
    }
};

void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event MouseButton(bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

TEST(WindowBackend, FocusClicksAndKeysFromTheWindowReachTheGame) {
    engine::testing::Harness::Options o;
    o.backend = "window";
    o.width = 540;
    o.height = 960;
    engine::testing::Harness h(o);
    ASSERT_TRUE(h.ok()) << h.initError();
    ASSERT_EQ(Display::backend(), "window");
    GameObject* canvas = GameObject::Create("Canvas", nullptr, true);
    canvas->AddComponent<Canvas>();
    // 400 units square, 600 above the middle: its centre is 180 points from the window's top.
    GameObject* box = GameObject::Create("Button", canvas, true);
    box->rectTransform()->SetSizeDelta({400, 400});
    box->rectTransform()->SetAnchoredPosition({0, 600});
    box->AddComponent<Image>();
    int clicks = 0;
    box->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    auto* probe = GameObject::Create("Probe")->AddComponent<WindowProbe>();
    h.StepFrames(2);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    // Losing the focus pauses the game; getting it back resumes it.
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    h.StepFrames(1);
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    h.StepFrames(1);
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"paused", "resumed"}));

    // A click at the mirrored height misses; one on the button lands.
    auto click = [&](int y) {
        Push(MouseButton(true, 270, y));
        h.StepFrames(1);
        Push(MouseButton(false, 270, y));
        h.StepFrames(1);
    };
    click(780);
    EXPECT_EQ(clicks, 0);
    click(180);
    EXPECT_EQ(clicks, 1);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_AC_BACK;
    Push(key);
    h.StepFrames(1);
    EXPECT_EQ(probe->seen.back(), "escape") << "the device back key is escape";
}
#endif

// A real window on an X server: runs the game under Xvfb and checks its screenshot.
TEST(WindowBackend, ThePlayWindowOpensUnderXvfb) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string out = std::string(testpaths::kBinaryDir) + "/xvfb_window.png";
    std::filesystem::remove(out);
    // The GL driver under Xvfb keeps allocations that a sanitizer build would report as the game's.
    const std::string cmd = std::string("xvfb-run -a -s '-screen 0 1280x1024x24' env SDL_VIDEODRIVER=x11 ") +
                            "ASAN_OPTIONS=detect_leaks=0 " +
                            testpaths::kGameExe + " --backend window --size 540x960 --frames 30 --screenshot " + out +
                            " > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    auto shot = Texture::Load(out);
    ASSERT_TRUE(shot) << shot.error();
    EXPECT_EQ((*shot)->width(), 540);
    EXPECT_EQ((*shot)->height(), 960);
}

}  // namespace
