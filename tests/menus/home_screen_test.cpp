// The home screen: region stars, region choice, tabs.
#include <gmock/gmock.h>

#include "engine/core/scene_manager.h"
#include "menu_fixture.h"
#include "menus/gg_controller.h"
#include "menus/start_contr.h"
#include "engine/storage/player_prefs.h"

namespace quiz::testing {
namespace {

using ::testing::ElementsAre;

class HomeScreenTest : public MenuFixture {};

// The texts of a region's three stars from left to right, each "lit" or "unlit".
std::vector<std::string> Stars(engine::testing::Harness& h, const std::string& region) {
    std::vector<std::string> out;
    for (int i = 0; i < 3; ++i)
        out.push_back(h.Text("#main_canvas/HomeScreen/Region_" + region + "/Stars/Star" + std::to_string(i)));
    return out;
}

TEST_F(HomeScreenTest, StarsCountTheCompletedFlagCapitalAndCountryOfEachRegion) {
    struct Case {
        std::vector<const char*> completed;
        const char* region;
        int lit;
    };
    // The third case completes all four modes and still expects 3, the most a region can earn. The
    // last two show that what was completed in one region adds nothing to another.
    const Case cases[] = {
        {{"europe_Capital"}, "europe", 1},
        {{"europe_Letters"}, "europe", 0},  // the Letters mode earns no star
        {{"na_Flag", "na_Capital", "na_Country", "na_Letters"}, "na", 3},
        {{"sa_Flag", "asia_Capital"}, "asia", 1},
        {{"all_Flag"}, "oceania", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        // The completion marks are kept in the preferences and would add up from case to case, so
        // each round starts from none. The wipe takes lang_chosen as well, so it is set again
        // before the menu loads.
        engine::PlayerPrefs::DeleteAll();
        engine::PlayerPrefs::SetInt("lang_chosen", 1);
        for (const char* key : c.completed) engine::PlayerPrefs::SetInt(std::string("comp_") + key, 1);
        engine::PlayerPrefs::SetInt("comp_oceania_Flag", 2);  // only 1 counts as completed
        LoadMenu();
        ASSERT_NE(GGController::instance.get(), nullptr);
        // The count held by the controller and the stars on screen are checked separately, as
        // either could be right without the other.
        EXPECT_EQ(GGController::instance->stars[c.region], c.lit);
        const auto stars = Stars(h, c.region);
        // Stars light up from the left: a count of 1 must show lit, unlit, unlit.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(stars[static_cast<size_t>(i)], i < c.lit ? "lit" : "unlit") << i;
    }
}

TEST_F(HomeScreenTest, AContainerWithMoreChildrenShowsTheExtraStarsOff) {
    engine::PlayerPrefs::SetInt("comp_europe_Flag", 1);
    LoadMenu();
    auto* container = h.Find("#main_canvas/HomeScreen/Region_europe/Stars");
    ASSERT_NE(container, nullptr);
    // The fourth star is a copy of the first, which is lit, so reading "unlit" afterwards means
    // that RefreshStars really switched it off and did not just skip it.
    engine::GameObject::Instantiate(container->GetChild(0), container);
    GGController::instance->RefreshStars();
    EXPECT_EQ(h.Text(container->GetChild(0)), "lit");
    EXPECT_EQ(h.Text(container->GetChild(3)), "unlit");
}

TEST_F(HomeScreenTest, ChoosingARegionTitlesTheListAndIsRememberedUntilHome) {
    LoadMenu();
    // Pairs of the key used in object names and preferences and the title the player reads. A
    // title can't be derived from its key, as "all" shows.
    const std::pair<const char*, const char*> titles[] = {
        {"na", "North America"}, {"sa", "South America"}, {"all", "All flags"}, {"europe", "Europe"}};
    for (const auto& [region, title] : titles) {
        SCOPED_TRACE(region);
        ASSERT_TRUE(h.Tap(std::string("#main_canvas/HomeScreen/Region_") + region));
        h.Step(0.2f);
        EXPECT_EQ(StartContr::instance->check_cat, region);
        // The stored key is what lets a new start reopen this list; the Home tab must delete it
        // again, which is checked at the end of each round.
        EXPECT_EQ(engine::PlayerPrefs::GetString("lastCat"), region);
        EXPECT_EQ(h.Text("#main_canvas/CategoryScreen/TopBar_Categories/Title"), title);
        EXPECT_TRUE(h.Find("#main_canvas/CategoryScreen")->activeInHierarchy());
        auto st = h.Tap("#main_canvas/TabBar/HomeTab");
        // A failed tap carries a reason, which goes into the test's message.
        ASSERT_TRUE(st) << st.error();
        h.Step(0.1f);
        EXPECT_FALSE(engine::PlayerPrefs::HasKey("lastCat"));
        EXPECT_FALSE(h.Find("#main_canvas/CategoryScreen")->activeSelf());
    }
    EXPECT_THAT(SoundsPlayed(), ::testing::Contains("blup"));
}

TEST_F(HomeScreenTest, TheMenuReopensOnTheLastRegionsList) {
    // Stored before the load, as the menu picks its first screen while it starts.
    engine::PlayerPrefs::SetString("lastCat", "asia");
    LoadMenu();
    EXPECT_TRUE(h.Find("#main_canvas/CategoryScreen")->activeInHierarchy());
    EXPECT_EQ(h.Text("#main_canvas/CategoryScreen/TopBar_Categories/Title"), "Asia");

    // The rows are there without a tap on a region, so the reopened screen is filled and not just
    // visible.
    EXPECT_EQ(h.Text("#main_canvas/CategoryScreen/List/CategoryButton[0]/Name/Text"), "Flag");
}

TEST_F(HomeScreenTest, TabsShowOneScreenAndMarkTheirTab) {
    LoadMenu();
    struct Case {
        const char* tab;
        const char* screen;
    };
    // Home comes last on purpose: the colour checks after the loop expect it to be the selected
    // tab.
    const Case cases[] = {{"SettingsTab", "SettingsRoot/Setting_Screen"},
                          {"LearnTab", "LearnScreen"},
                          {"HomeTab", "HomeScreen"}};
    // Also holds the screens that no tab leads to. They must be off in every round, so a tab that
    // opens one too many is noticed.
    const char* screens[] = {"HomeScreen", "SettingsRoot/Setting_Screen", "LearnScreen", "CategoryScreen",
                             "SettingsRoot/Lang_Screen", "SettingsRoot/Info_Screen"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        ASSERT_TRUE(h.Tap(std::string("#main_canvas/TabBar/") + c.tab));
        h.Step(0.1f);
        for (const char* s : screens)
            EXPECT_EQ(h.Find(std::string("#main_canvas/") + s)->activeSelf(), std::string(s) == c.screen) << s;
        // The tab of the screen in front can't be tapped again, while the other two can.
        for (const char* tab : {"HomeTab", "SettingsTab", "LearnTab"})
            EXPECT_EQ(h.Interactable(h.Find(std::string("#main_canvas/TabBar/") + tab)), std::string(tab) != c.tab)
                << tab;
    }
    EXPECT_EQ(StartContr::instance->home_text->color(), StartContr::kSelected);
    EXPECT_EQ(StartContr::instance->learn_text->color(), StartContr::kUnselected);
}

TEST_F(HomeScreenTest, TheLoadingCoverStaysUntilTheDataIsReady) {
    // Set before the load, because the cover is decided on when the menu starts.
    ready = false;
    LoadMenu();
    EXPECT_TRUE(h.Find("#main_canvas/MyLoadScreen")->activeSelf());
    ready = true;
    h.Step(0.1f);  // a later menu load finds the data ready at start
    engine::SceneManager::LoadScene(0);
    h.Step(0.5f);
    EXPECT_FALSE(h.Find("#main_canvas/MyLoadScreen")->activeSelf());
}

}  // namespace
}  // namespace quiz::testing
