// The category list: which rows a region shows, what each row says, and what a tap does.
#include <gmock/gmock.h>

#include "core/game_settings.h"
#include "engine/audio/audio_system.h"
#include "content/level_data.h"
#include "engine/core/scene_manager.h"
#include "menu_fixture.h"
#include "core/memory_records.h"
#include "core/planned_run.h"
#include "menus/category_selection.h"
#include "engine/storage/player_prefs.h"

namespace quiz::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Drives the category screen through taps and checks what it leaves behind: row texts, stored
// preferences, the active scene, sounds and planned runs. Open goes in through a region button, so
// the home screen must be showing when it is called; Rows then reads one child text from the live
// rows of the list. Runs, completion marks and review records are stored before the menu loads, so
// that the rows are built from them. Handlers that capture a test's locals are taken out again
// before that test ends.
class CategoryListTest : public MenuFixture {
protected:
    // Keeps the rows in child order and leaves out the Review row, so index 0 is the first
    // category. Rows already destroyed but still listed as children are skipped through IsAlive.
    std::vector<std::string> Rows(const char* child = "Name/Text") {
        std::vector<std::string> out;
        auto* list = h.Find("#main_canvas/CategoryScreen/List");
        for (auto* row : list->children())
            if (row->IsAlive() && row->name() != "Review") out.push_back(h.Text(row->Find(child)));
        return out;
    }
    // Steps 0.2 s after the tap so the list is ready to read. A failed tap ends only this helper;
    // the calling test goes on with the failure recorded.
    void Open(const std::string& region) {
        ASSERT_TRUE(h.Tap("#main_canvas/HomeScreen/Region_" + region));
        h.Step(0.2f);
    }
};

TEST_F(CategoryListTest, ARegionListsItsOwnFourModesOnly) {
    LoadMenu(Content({"europe", "asia", "sa", "all"}));
    // "sa" occurs inside "asia": only South America's own rows may show.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"sa", {"sa_Flag", "sa_Capital", "sa_Country", "sa_Letters"}},
        {"asia", {"asia_Flag", "asia_Capital", "asia_Country", "asia_Letters"}},
        {"all", {"all_Flag", "all_Capital", "all_Country", "all_Letters"}},
    };
    for (const auto& [region, keys] : cases) {
        SCOPED_TRACE(region);
        Open(region);
        EXPECT_THAT(Rows(), ElementsAre("Flag", "Capital", "Country", "Letters"));
        // The shown texts are the same for each region, so they cannot tell asia's rows from sa's.
        // The category names carry the region prefix and can.
        std::vector<std::string> collected;
        for (const auto* s : CategorySelection::Collect(
                 h.Find("#main_canvas/CategoryScreen")->GetComponent<CategorySelection>()->categorySelectors, 0, region))
            collected.push_back(s->category->Name());
        EXPECT_THAT(collected, ElementsAreArray(keys));
        // Back to the home screen, where Open finds the next region's button.
        ASSERT_TRUE(h.Tap("#main_canvas/TabBar/HomeTab"));
        h.Step(0.1f);
    }
}

TEST_F(CategoryListTest, RowsShowTheStoredRunAndTheStarOfACompletedCategory) {
    LevelDataListWrapper run;
    run.Levels.resize(3);
    // Index 2 in a run of 3 levels is what the Capital row shows as 2/3.
    run.CurrentLevelIndex = 2;
    QuestionQueueStore::Save("europe_Capital", run);
    engine::PlayerPrefs::SetInt("comp_europe_Country", 1);  // completed, its run already deleted
    LoadMenu();
    Open("europe");
    // A finished category reads as finished, not as a run back at 0.
    EXPECT_THAT(Rows("Bar/Progress/Text"), ElementsAre("0/3", "2/3", "3/3", "0/3"));
    EXPECT_THAT(Rows("star"), ElementsAre("unlit", "unlit", "lit", "unlit"));
    auto* list = h.Find("#main_canvas/CategoryScreen/List");
    auto* bar = list->GetChild(2)->Find("Bar/ProgressBar")->rectTransform();  // after Review and Flag
    auto* untouched = list->GetChild(1)->Find("Bar/ProgressBar")->rectTransform();
    // The bar shifts with progress: at 2/3 it sits two thirds of its width further along than the
    // Flag row's bar, which stands at 0/3. Measuring from that bar means the test need not know
    // where an empty bar lies.
    EXPECT_NEAR(bar->anchoredPosition().x - untouched->anchoredPosition().x, bar->rect().width * 2 / 3, 0.5f);
}

TEST_F(CategoryListTest, TappingACategoryOpensTheGameOnItAndALockedOneOnlySaysNo) {
    LoadMenu();
    Open("europe");
    ASSERT_TRUE(h.Tap("#main_canvas/CategoryScreen/List/CategoryButton[1]"));
    EXPECT_EQ(engine::PlayerPrefs::GetString("cat_name"), "europe_Capital");
    EXPECT_EQ(gc->CurrentCategory.folderName, "europe_Capital");
    h.StepFrames(1);
    EXPECT_EQ(engine::SceneManager::ActiveSceneIndex(), 1);

    // These settings must leave at least one row reading LOCKED. They are changed, and
    // UpdateCategories called, before the menu scene loads again, so that the new rows show them.
    settings->enableLevelLocking = true;
    settings->unlockedAtStart = 1;
    settings->mustBeAvailableAtLeast = 1;
    gc->UpdateCategories();
    // The first tap stored this key. It is cleared so that its absence at the end shows the locked
    // tap wrote nothing.
    engine::PlayerPrefs::DeleteKey("cat_name");
    engine::SceneManager::LoadScene(0);
    h.Step(0.5f);
    // Open is not called after the reload: the list is expected to be showing again by itself,
    // since the tap below needs its row.
    EXPECT_THAT(Rows("Bar/Progress/Text"), ::testing::Contains("LOCKED"));
    auto rows = Rows("Bar/Progress/Text");
    // Rows leaves out the Review row, so a position in its result is also the CategoryButton
    // index: if the second text is LOCKED, locked is 1 and the path ends in CategoryButton[1].
    const auto locked = std::find(rows.begin(), rows.end(), "LOCKED") - rows.begin();
    // Drops the sounds of the earlier steps, so that the final comparison holds only the locked
    // tap's.
    engine::AudioSystem::ClearPlayed();
    ASSERT_TRUE(h.Tap("#main_canvas/CategoryScreen/List/CategoryButton[" + std::to_string(locked) + "]"));
    h.StepFrames(1);
    EXPECT_EQ(engine::SceneManager::ActiveSceneIndex(), 0);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("cat_name"));
    EXPECT_THAT(SoundsPlayed(), ElementsAre("wrong"));
}

TEST_F(CategoryListTest, BackingOutOfTheTopLevelGoesHomeOnce) {
    LoadMenu();
    Open("europe");
    int raised = 0;
    // A call with true adds 1 and a call with false adds 100, so a total of 1 proves both a single
    // call and its argument; two calls with true would give 2.
    auto id = CategorySelection::OnRootLevelReached.Add([&raised](bool top) { raised += top ? 1 : 100; });
    ASSERT_TRUE(h.Tap("#main_canvas/CategoryScreen/TopBar_Categories/Back"));
    h.Step(0.1f);
    CategorySelection::OnRootLevelReached.Remove(id);
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(h.Find("#main_canvas/CategoryScreen")->activeSelf());
    EXPECT_TRUE(h.Find("#main_canvas/HomeScreen/MainButtons")->activeInHierarchy());
    // Back home: a restart does not reopen the list.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("lastCat"));
    Open("asia");
    EXPECT_TRUE(h.Find("#main_canvas/CategoryScreen/TopBar_Categories/Back")->activeInHierarchy());
    EXPECT_TRUE(h.Find("#main_canvas/CategoryScreen/TopBar_Categories/Title")->activeInHierarchy());
}

TEST_F(CategoryListTest, TheReviewRowAndTheHomeBadgeCountDuePlacesAndPlayThem) {
    // Clock() gives the records' own clock and the second call reads it, so the due times below
    // are set against the time the menu will use.
    const std::int64_t now = MemoryRecords::Clock()();
    MemoryRecords::Places flags;
    flags["france"] = {1, 0, now, {0.4872, 7.6214}, false};    // missed: due at once
    flags["germany"] = {1, 1, now, {3.7145, 5.1618}, true};    // just known: not due
    flags["peru"] = {1, 0, now, {0.4872, 7.6214}, false};      // due, but not in Europe
    engine::PlayerPrefs::SetString(MemoryRecords::Key(QuizMode::Flag), MemoryRecords::WritePlaces(flags));
    std::vector<PlannedRun> opened;
    // std::exchange puts in the recording handler and hands back the former one, which the last
    // line restores. The lambda refers to a local vector, so it must not stay installed after the
    // test.
    auto saved = std::exchange(PlannedRunHandler(), [&opened](const PlannedRun& run) { opened.push_back(run); });
    LoadMenu(Content({"europe", "all"}));
    EXPECT_TRUE(h.Find("#main_canvas/HomeScreen/DueBadge/Pill")->activeInHierarchy());
    // France and Peru make 2; Germany is not due. In Europe's list Peru drops out as well, which
    // leaves 1.
    EXPECT_EQ(h.Text("#main_canvas/HomeScreen/DueBadge/Pill/Label"), "Review: 2 due");

    Open("europe");
    EXPECT_EQ(h.Text("#main_canvas/CategoryScreen/List/Review/Bar/Progress/Text"), "1 due");
    ASSERT_TRUE(h.Tap("#main_canvas/CategoryScreen/List/Review"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].key, "review_europe");
    EXPECT_EQ(opened[0].questions, (std::vector<PlannedQuestion>{{QuizMode::Flag, "france"}}));

    // Nothing due: the row says so and a tap opens nothing; home shows no badge.
    engine::PlayerPrefs::DeleteKey(MemoryRecords::Key(QuizMode::Flag));
    ASSERT_TRUE(h.Tap("#main_canvas/TabBar/HomeTab"));
    h.Step(0.2f);
    EXPECT_FALSE(h.Find("#main_canvas/HomeScreen/DueBadge/Pill")->activeInHierarchy());
    Open("all");
    EXPECT_EQ(h.Text("#main_canvas/CategoryScreen/List/Review/Bar/Progress/Text"), "Nothing due");
    ASSERT_TRUE(h.Tap("#main_canvas/CategoryScreen/List/Review"));
    // Still the one run from the Europe tap.
    EXPECT_EQ(opened.size(), 1u);
    PlannedRunHandler() = std::move(saved);
}

}  // namespace
}  // namespace quiz::testing
