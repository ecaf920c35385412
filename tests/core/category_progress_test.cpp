#include <gtest/gtest.h>

#include <map>

#include "core/game_settings.h"
#include "core/category_progress.h"
#include "engine/json/record.h"

namespace quiz {
namespace {

// Content and saved progress small enough to read in a test.
struct Fixture {
    std::vector<Category> content;
    std::vector<SubCategory> groups;
    std::map<std::string, LevelInfo> saved;
    GameSettings settings;

    Fixture() { settings.enableSubcategories = false; }

    void AddCategories(int count, int levels = 3) {
        for (int i = 1; i <= count; ++i) {
            Category c("c" + std::to_string(i), levels, i);
            content.push_back(c);
        }
    }
    // Saved as read back from the file, so isNewRecord is false.
    void Save(const std::string& name, int currentLevel) {
        LevelInfo i;
        i.directoryName = name;
        i.currentLevel = currentLevel;
        saved[name] = i;
    }
    void Complete(int first, int last) {
        for (int i = first; i <= last; ++i) Save("c" + std::to_string(i), 100);
    }
    SavedStateLookup Lookup() const {
        return [this](const std::string& n) {
            auto it = saved.find(n);
            if (it != saved.end()) return it->second;
            LevelInfo fresh;
            fresh.directoryName = n;
            fresh.currentLevel = 1;
            fresh.isNewRecord = true;
            return fresh;
        };
    }
    CategoryLists Run() const { return ComputeCategoryLists(content, groups, settings, Lookup()); }
};

std::vector<bool> Unlocked(const std::vector<Category>& cats) {
    std::vector<bool> out;
    for (const auto& c : cats) out.push_back(c.isUnlocked);
    return out;
}

TEST(CategoryLocking, UnlockedAtStartAndMustBeAvailable) {
    // The game's defaults: the first four are open, at least two unfinished ones.
    struct Case {
        int completedThrough;  // categories 1..n complete; 0 for none
        std::vector<bool> unlocked;
    } cases[] = {
        {0, {true, true, true, true, false, false, false}},
        {3, {true, true, true, true, true, false, false}},
        {4, {true, true, true, true, true, true, false}},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.AddCategories(7);
        // Completion without an entry read from the file, so only the counting rules apply.
        for (auto& cat : f.content) cat.Levels.resize(cat.sortingIndex <= c.completedThrough ? 0 : 3);
        auto lists = f.Run();
        EXPECT_EQ(Unlocked(lists.categories), c.unlocked) << "complete through " << c.completedThrough;
    }
}

TEST(CategoryLocking, SavedCategoryStaysUnlockedAndNewRecordDoesNot) {
    Fixture f;
    f.AddCategories(7);
    f.Save("c6", 2);  // as read from the file
    EXPECT_EQ(Unlocked(f.Run().categories), (std::vector<bool>{true, true, true, true, false, true, false}));

    LevelInfo playedThisRun;
    playedThisRun.directoryName = "c7";
    playedThisRun.currentLevel = 2;
    playedThisRun.isNewRecord = true;
    f.saved["c7"] = playedThisRun;
    EXPECT_FALSE(f.Run().categories[6].isUnlocked);
}

TEST(CategoryLocking, LockingOffUnlocksEverything) {
    auto cats = GetCategoriesWithLockingState(std::vector<Category>(5, Category("x", 1, 9)), false, 0, 0);
    for (const auto& c : cats) EXPECT_TRUE(c.isUnlocked);
}

TEST(CategoryPreparation, LevelsAreNumberedMarkedAndFilled) {
    Fixture f;
    Category c("europe_Flag", 0, 1);
    c.gameType = GameMode::Pixel;
    for (int idx : {30, 10, 20, 10}) {
        Level l(idx);
        l.gameType = GameMode::Planks;
        l.reward = idx == 20 ? 5 : 0;
        l.rightAnswer = "l" + std::to_string(idx);
        c.Levels.push_back(l);
    }
    c.Levels.Edit()[1].rightAnswer = "first10";
    f.content = {c};
    f.settings.defaultWinReward = 60;
    f.Save("europe_Flag", 3);
    auto got = f.Run().categories.at(0);

    ASSERT_EQ(got.Levels.size(), 4u);
    // Stable sort: the two tens keep their content order.
    EXPECT_EQ(got.Levels[0].rightAnswer, "first10");
    EXPECT_EQ(got.Levels[1].rightAnswer, "l10");
    EXPECT_EQ(got.Levels[2].rightAnswer, "l20");
    for (int q = 0; q < 4; ++q) {
        const Level& l = got.Levels[static_cast<size_t>(q)];
        EXPECT_EQ(l.index, q + 1);
        EXPECT_EQ(l.isComplete, q + 1 < 3);
        EXPECT_EQ(l.gameType, GameMode::Pixel);
        EXPECT_EQ(l.parents, std::vector<std::string>{"europe_Flag"});
    }
    EXPECT_EQ(got.Levels[2].reward, 5);
    EXPECT_EQ(got.Levels[3].reward, 60);
    EXPECT_EQ(got.currentLevel.index, 3);
    EXPECT_EQ(got.previousLevel.index, 2);
    EXPECT_EQ(got.CompletedLength(), 2);
    EXPECT_FALSE(got.isComplete);

    f.content[0].useMixedTypes = true;
    EXPECT_EQ(f.Run().categories[0].Levels[0].gameType, GameMode::Planks);
}

// Shown lists share the content's levels: a change to one side must not reach
// the other, and a shown list written out keeps its levels as shown.
TEST(CategoryPreparation, ListsAndContentChangeApart) {
    Fixture f;
    f.AddCategories(1, 3);
    f.settings.defaultWinReward = 7;
    f.Save("c1", 2);
    Category shown = f.Run().categories.at(0);
    const Category again = f.Run().categories.at(0);

    f.content[0].Levels.Edit()[0].rightAnswer = "changed in the content";
    EXPECT_EQ(shown.Levels[0].rightAnswer, "?");

    shown.Levels.Edit()[1].rightAnswer = "changed in a list";
    EXPECT_EQ(again.Levels[1].rightAnswer, "?");
    EXPECT_EQ(f.content[0].Levels[1].rightAnswer, "?");
    // The edited list keeps what the computation derived.
    const Level edited = shown.Levels[1];
    EXPECT_EQ(edited.rightAnswer, "changed in a list");
    EXPECT_EQ(edited.index, 2);
    EXPECT_EQ(edited.reward, 7);
    EXPECT_EQ(edited.parents, std::vector<std::string>{"c1"});
    EXPECT_TRUE(shown.Levels[0].isComplete);
    EXPECT_EQ(shown.CompletedLength(), 1);

    auto back = engine::json::FromJson<Category>(engine::json::ToJson(again));
    ASSERT_TRUE(back) << back.error();
    ASSERT_EQ(back->Levels.size(), 3u);
    EXPECT_EQ(back->Levels[2].reward, 7);
    EXPECT_EQ(back->Levels[2].index, 3);
}

TEST(CategoryPreparation, EndsOfTheCategory) {
    Fixture f;
    f.AddCategories(2, 2);
    f.Save("c2", 3);
    auto cats = f.Run().categories;
    EXPECT_EQ(cats[0].previousLevel, Level());  // nothing done yet
    EXPECT_EQ(cats[0].currentLevel.index, 1);
    EXPECT_TRUE(cats[1].isComplete);
    EXPECT_EQ(cats[1].currentLevel, Level());  // nothing left
    EXPECT_EQ(cats[1].previousLevel.index, 2);
}

TEST(CategoryPreparation, SortsBySortingIndexAndRenumbers) {
    Fixture f;
    for (auto [name, idx] : std::vector<std::pair<std::string, int>>{{"b", 20}, {"a", 5}, {"c", 20}}) {
        f.content.push_back(Category(name, 1, idx));
    }
    auto cats = f.Run().categories;
    std::vector<std::string> names;
    for (const auto& c : cats) names.push_back(c.folderName + std::to_string(c.sortingIndex));
    EXPECT_EQ(names, (std::vector<std::string>{"a1", "b2", "c3"}));
}

class SubcategoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        f.settings.enableSubcategories = true;
        f.AddCategories(10);
        // Members listed out of order and with a name the content lacks.
        SubCategory east(2, "east", {"c8", "c7", "missing", "c9", "c10"});
        east.localizedTitle = "East";
        SubCategory west(1, "west", {"c1", "c2", "c3", "c4", "c5", "c6"});
        west.localizedTitle = "West";
        f.groups = {east, west};
    }
    Fixture f;
};

TEST_F(SubcategoryTest, MembersAreNumberedInsideTheirGroupAndCarryItsName) {
    auto lists = f.Run();
    ASSERT_TRUE(lists.subCategories.has_value());
    const auto& groups = *lists.subCategories;
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].name, "west");
    EXPECT_EQ(groups[0].sortingIndex, 1);
    const auto& east = groups[1];
    EXPECT_EQ(east.sortingIndex, 2);
    ASSERT_EQ(east.Length(), 4);  // "missing" is skipped
    std::vector<std::string> order;
    for (const auto& c : east.categories) order.push_back(c.folderName + ":" + std::to_string(c.sortingIndex));
    EXPECT_EQ(order, (std::vector<std::string>{"c7:1", "c8:2", "c9:3", "c10:4"}));
    const Category& c7 = east.categories[0];
    EXPECT_EQ(c7.parents, std::vector<std::string>{"east"});
    EXPECT_EQ(c7.parentsLocalizedNames, std::vector<std::string>{"East"});
    EXPECT_EQ(c7.Levels[0].parents, (std::vector<std::string>{"east", "c7"}));
    EXPECT_EQ(c7.currentLevel.parents, (std::vector<std::string>{"east", "c7"}));
    // Categories follow the groups in their order, west first.
    ASSERT_EQ(lists.categories.size(), 10u);
    EXPECT_EQ(lists.categories[0].folderName, "c1");
    EXPECT_EQ(lists.categories[6].folderName, "c7");
}

TEST_F(SubcategoryTest, UnlockedAtStartCountsInsideEachGroup) {
    f.Complete(1, 4);
    auto lists = f.Run();
    const auto& west = (*lists.subCategories)[0];
    // Four complete members leave none open, so members 5 and 6 open up.
    EXPECT_EQ(Unlocked(west.categories), std::vector<bool>(6, true));
    EXPECT_FALSE(west.isComplete);
    const auto& east = (*lists.subCategories)[1];
    EXPECT_EQ(Unlocked(east.categories), std::vector<bool>(4, true));
}

TEST_F(SubcategoryTest, GroupLockingAndUnlockedFirstOrder) {
    f.settings.unlockedSubCategoriesAtStart = 0;
    f.settings.subCategoriesMustBeAvailableAtLeast = 1;
    f.settings.unlockedAtStart = 1;
    f.settings.mustBeAvailableAtLeast = 1;
    f.Save("c9", 2);  // a saved member unlocks "east"
    auto lists = f.Run();
    const auto& groups = *lists.subCategories;
    EXPECT_EQ(groups[0].name, "east");  // unlocked groups first
    EXPECT_TRUE(groups[0].isUnlocked);
    EXPECT_FALSE(groups[1].isUnlocked);  // "east" is open and unfinished: enough
    // Inside "east", c7 (position 1) and c9 (saved) are unlocked and listed first.
    std::vector<std::string> eastOrder;
    for (const auto& c : groups[0].categories) eastOrder.push_back(c.folderName);
    EXPECT_EQ(eastOrder, (std::vector<std::string>{"c7", "c9", "c8", "c10"}));
    // Categories still list the groups by position: west's members first.
    EXPECT_EQ(lists.categories[0].folderName, "c1");

    f.settings.enableSubcategoryLocking = false;
    const auto unlocked = f.Run();  // keep the result alive while iterating its groups
    for (const auto& g : *unlocked.subCategories) EXPECT_TRUE(g.isUnlocked);
}

TEST_F(SubcategoryTest, RunningTwiceGivesEqualLists) {
    f.Save("c2", 2);
    auto first = f.Run();
    auto second = f.Run();
    EXPECT_EQ(first.categories, second.categories);
    EXPECT_EQ(*first.subCategories, *second.subCategories);
    EXPECT_EQ(second.categories[1].Levels[0].parents, (std::vector<std::string>{"west", "c2"}));
}

// A category two groups name is in both, whole, each time under that group's name.
TEST_F(SubcategoryTest, ACategoryInTwoGroupsIsWholeInBoth) {
    f.groups[0].subcategories.push_back("c2");
    f.Save("c2", 2);
    auto lists = f.Run();
    const auto& groups = *lists.subCategories;
    for (const auto& [group, at] : std::vector<std::pair<std::string, std::size_t>>{{"west", 0}, {"east", 1}}) {
        SCOPED_TRACE(group);
        auto c2 = std::find_if(groups[at].categories.begin(), groups[at].categories.end(),
                               [](const Category& c) { return c.folderName == "c2"; });
        ASSERT_NE(c2, groups[at].categories.end());
        ASSERT_EQ(c2->Levels.size(), 3u);
        EXPECT_EQ(c2->Levels[2].parents, (std::vector<std::string>{group, "c2"}));
        EXPECT_EQ(c2->currentLevel.index, 2);
        EXPECT_EQ(c2->parents, std::vector<std::string>{group});
    }
    EXPECT_EQ(lists.categories.size(), 11u);
}

}  // namespace
}  // namespace quiz

namespace quiz {
namespace {

// After each save the lists are refreshed in place; they must be what a
// computation from scratch gives, locking and unlocked-first order included.
TEST_F(SubcategoryTest, RefreshingInPlaceMatchesComputingAfresh) {
    f.settings.unlockedSubCategoriesAtStart = 0;
    f.settings.subCategoriesMustBeAvailableAtLeast = 1;
    f.settings.unlockedAtStart = 1;
    f.settings.mustBeAvailableAtLeast = 1;
    struct Step {
        const char* name;
        int currentLevel;
    };
    const Step steps[] = {{"c9", 2}, {"c7", 4}, {"c1", 2}, {"c9", 4}, {"c8", 4}, {"c10", 4}, {"c3", 1}};
    for (bool subcategories : {true, false}) {
        SCOPED_TRACE(subcategories ? "with subcategories" : "without");
        Fixture g = f;
        g.settings.enableSubcategories = subcategories;
        CategoryLists kept = g.Run();
        for (const auto& s : steps) {
            SCOPED_TRACE(std::string(s.name) + " at " + std::to_string(s.currentLevel));
            g.Save(s.name, s.currentLevel);
            RefreshCategoryLists(kept, g.settings, g.Lookup());
            const CategoryLists fresh = g.Run();
            EXPECT_EQ(kept.categories, fresh.categories);
            ASSERT_EQ(kept.subCategories.has_value(), fresh.subCategories.has_value());
            if (fresh.subCategories) {
                EXPECT_EQ(*kept.subCategories, *fresh.subCategories);
            }
        }
    }
}

}  // namespace
}  // namespace quiz
