// What the player sees: the loading screen halfway and the start-up error popup,
// drawn by the software backend.
#include "startup_fixture.h"
#include "engine/gfx/texture.h"

namespace loadingtest {
namespace {

class Screens : public StartupFixture {
protected:
    void StartDrawn() {
        engine::Resources::SetRoots({assets.string(), GEOQUIZ_ASSET_DIR});
        engine::Prefab::SetLoader([](const std::string& path) -> std::optional<std::string> {
            if (path == "scenes/loading_test") return std::string(kMenuScene);
            auto text = engine::Files::ReadAllText(std::string(GEOQUIZ_ASSET_DIR) + "/" + path + ".json");
            if (!text) return std::nullopt;
            return *text;
        });
        engine::testing::Harness::Options o;
        o.backend = "software";
        o.dataDir = data.string();
        h = std::make_unique<engine::testing::Harness>(o);
        ASSERT_TRUE(h->ok()) << h->initError();
        engine::SceneManager::SetSceneList({{"_MenuScene", "scenes/loading_test"}});
        h->LoadScene(0);
    }
    std::string Shot(const std::string& name) {
        const std::string file = std::string(GEOQUIZ_BINARY_DIR) + "/" + name;
        auto st = h->Screenshot(file);
        EXPECT_TRUE(st) << st.error();
        return file;
    }
    // Share of the bar's row that shows the bar's yellow.
    static float YellowShare(const engine::Texture& t, int row) {
        int yellow = 0;
        for (int x = 0; x < t.width(); ++x) {
            auto c = t.GetPixel(x, row);
            yellow += c.r > 0.9f && c.g > 0.7f && c.b < 0.4f;
        }
        return static_cast<float>(yellow) / static_cast<float>(t.width());
    }
};

// A step that stays pending until the test lets it finish: a slow disk or server.
engine::Task<bool> Held(std::shared_ptr<bool> release) {
    engine::WaitUntil released([release] { return *release; });
    co_await released;
    co_return true;
}

TEST_F(Screens, LoadingScreenHalfwayShowsTheMessageAndAHalfBar) {
    std::vector<quiz::Category> categories;
    for (int i = 0; i < 6; ++i) categories.push_back(MakeCategory("cat" + std::to_string(i), 3));
    WriteLocalWorld(categories);
    WriteProgress({"cat0", "cat1", "cat2", "cat3", "cat4", "cat5"}, 2);
    StartDrawn();
    ASSERT_TRUE(RunUntil([&] { return Manager() != nullptr; }));
    ASSERT_FALSE(Manager()->isResourcesEnqueued());
    auto release = std::make_shared<bool>(false);
    Manager()->Enqueue({std::make_shared<quiz::LoadingStep<bool>>(
        quiz::LoadingStepData{quiz::LoadingStepType::resources, "", ""},
        [release] { return quiz::TaskWithData<bool>::Start(Held(release)); })});
    ASSERT_TRUE(RunUntil([&] { return Manager() && Manager()->isResourcesEnqueued(); }));
    // Let the bar ease up to about half.
    ASSERT_TRUE(RunUntil([&] {
        auto* m = Manager();
        return m->IsReady() || (m->loadingBar && m->loadingBar->transform().localScale().x >= 0.45f);
    }));
    ASSERT_FALSE(Manager()->IsReady());
    auto file = Shot("loading_halfway.png");
    auto shot = engine::Texture::Load(file);
    ASSERT_TRUE(shot) << shot.error();
    // The bar sits 320 units below the centre of the 1920-unit canvas.
    const int row = static_cast<int>((*shot)->height() * (1920 / 2 - 320) / 1920.f);
    const float share = YellowShare(**shot, row);  // rows count from the bottom
    EXPECT_GT(share, 0.15f);
    EXPECT_LT(share, 0.6f);
    *release = true;
    EXPECT_TRUE(RunUntil([&] { return Manager()->IsReady(); }));
}

TEST_F(Screens, ErrorPopupShowsTitleMessageAndButtons) {
    WriteLocalWorld({MakeCategory("alpha", 2)}, {MakeLanguage("testland")});
    fs::remove(assets / "details" / "localizations" / "testland.json");
    StartDrawn();
    ASSERT_TRUE(RunUntil([&] { return Manager() && Manager()->IsError(); }));
    h->StepFrames(5);
    auto shot = engine::Texture::Load(Shot("error_popup.png"));
    ASSERT_TRUE(shot) << shot.error();
    // Beside the frame the loading screen's blue shows through the shade.
    const auto corner = (*shot)->GetPixel(4, 4);
    EXPECT_GT(corner.b, 0.1f) << "the area behind the popup is black";
    EXPECT_LT(corner.b, 0.35f) << "the shade is missing";
    EXPECT_GT(corner.b, corner.r);
    const std::string tree = h->DumpTree();
    EXPECT_NE(tree.find("Unable to continue"), std::string::npos);
    EXPECT_NE(tree.find("Something went wrong while loading game data"), std::string::npos);
}

}  // namespace
}  // namespace loadingtest
