// Damaged or out-of-range progress found at start: each is logged and replaced by
// something playable, never shown as a board that cannot be answered.
#include <fstream>
#include <functional>
#include <set>

#include "content/level_data.h"
#include "engine/core/game_object.h"
#include "engine/storage/file_writer.h"
#include "engine/storage/player_prefs.h"
#include "play/chose_an_answer_manager.h"
#include "play/level_state_controller.h"
#include "scene_fixture.h"
#include "support/shown_session.h"

namespace quiz::testing {
namespace {

using engine::PlayerPrefs;

// Members are public because the store callbacks in the case table act on a StoredStateTest&,
// through which a test class derived from it cannot reach protected members of the base.
class StoredStateTest : public SceneFixture {
public:
    GameController* Gc() const { return gc; }
    std::string SavesPath() const { return (dir / "saves.json").string(); }
    LevelDataListWrapper FlagQueue(int index, const char* strange = nullptr) {
        LevelDataListWrapper q;
        const char* ids[] = {"france", "germany", "italy", "spain", "poland"};
        for (const char* id : ids) q.Levels.push_back(LevelData{id, {"austria", "russia", "greece"}, id});
        // Replaces russia in the first level only. An empty string still counts as a replacement;
        // null leaves the queue intact.
        if (strange) q.Levels[0].WrongAnswers[1] = strange;
        q.CurrentLevelIndex = index;
        return q;
    }
    // Writes the text as given, so a case can plant a queue with any damage.
    void StoreRaw(const std::string& text) { PlayerPrefs::SetString(QuestionQueueStore::Key(category), text); }
    // The category as the content lists it, so stored levels can be checked against it.
    Category Content(int levels) {
        Category c;
        c.folderName = c.name = "europe_Flag";
        c.localizedName = "Flag";
        for (int i = 1; i <= levels; ++i) {
            Level l;
            l.index = i;
            l.rightAnswer = "question";
            l.wrongAnswers = {"a", "b", "c"};
            c.Levels.push_back(l);
        }
        return c;
    }
};

TEST_F(StoredStateTest, DamagedProgressIsLoggedAndReplacedByAPlayableOne) {
    struct Case {
        const char* name;
        std::function<void(StoredStateTest&)> store;
        const char* logged;
    };
    const Case cases[] = {
        {"queue index past its end",
         [](StoredStateTest& t) { t.StoreRaw(QuestionQueueStore::ToText(t.FlagQueue(9))); }, "is damaged"},
        {"negative queue index",
         [](StoredStateTest& t) { t.StoreRaw(QuestionQueueStore::ToText(t.FlagQueue(-1))); }, "is damaged"},
        {"queue naming an unknown country",
         [](StoredStateTest& t) { t.StoreRaw(QuestionQueueStore::ToText(t.FlagQueue(0, "atlantis"))); },
         "unknown answer \"atlantis\""},
        {"queue naming an empty answer",
         [](StoredStateTest& t) { t.StoreRaw(QuestionQueueStore::ToText(t.FlagQueue(0, ""))); }, "unknown answer"},
        {"stored level past the category",
         [](StoredStateTest& t) {
             // The level is saved first, so it is already there when the five levels are
             // installed.
             LevelInfo saved;
             saved.directoryName = "europe_Flag";
             saved.currentLevel = 99;
             t.Gc()->GetSaveManager()->SetDirectoryState(saved);
             t.Gc()->InstallContent({t.Content(5)}, {}, {}, {"x", "y"});
         },
         "Stored level 99 of europe_Flag is outside its 5 levels"},
        {"stored level zero",
         [](StoredStateTest& t) {
             LevelInfo saved;
             saved.directoryName = "europe_Flag";
             saved.currentLevel = 0;
             t.Gc()->GetSaveManager()->SetDirectoryState(saved);
             t.Gc()->InstallContent({t.Content(5)}, {}, {}, {"x", "y"});
         },
         "Stored level 0 of europe_Flag"},
        {"empty saves file",
         [](StoredStateTest& t) {
             // Earlier saves are written in the background: let them land first.
             (void)engine::FileWriter::Flush();
             // Opening the stream truncates the file to zero bytes; the manager created next then
             // finds it empty.
             std::ofstream(t.SavesPath()).flush();
             t.Gc()->CreateSaveManager(t.SavesPath());
         },
         "saves.json is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scene part left by the case before is destroyed, and a frame run, before the
        // preferences are wiped, so that it is not around when the next damage is planted.
        if (auto* state = quiz::testing::ShownPart(&quiz::ScreenParts::levelState).get()) {
            engine::GameObject::Destroy(state->gameObject());
            h.StepFrames(1);
        }
        PlayerPrefs::DeleteAll();
        SetCategory("europe_Flag", 5);
        // Runs after SetCategory, because StoreRaw takes its key from category, and after
        // DeleteAll, which would wipe the damage.
        c.store(*this);
        // Installed content brings its own level record, so it takes the place of the one
        // SetCategory made; if the name is not found, that one stays.
        if (gc->GetCategoryByName("europe_Flag").folderName == "europe_Flag")
            gc->CurrentCategory = gc->GetCategoryByName("europe_Flag");
        OpenGame();
        EXPECT_TRUE(h.LogContains(c.logged)) << h.LastLogLine();
        // A question that can be answered: four named options, one of them right.
        const auto shown = ShownAnswers();
        ASSERT_EQ(shown.size(), 4u);
        std::set<std::string> labels;
        for (auto* b : shown) labels.insert(Label(b));
        EXPECT_EQ(labels.size(), 4u);
        // A blank label would still count as one of the four distinct entries above, so it is
        // ruled out separately.
        EXPECT_EQ(labels.count(""), 0u) << "no blank button";
        ASSERT_NE(RightAnswer(), nullptr);
        EXPECT_EQ(gc->CurrentCategory.currentLevel.wrongAnswers.size(), 3u) << "the level record is a real one";
        const auto queue = QuestionQueueStore::Load(category);
        ASSERT_TRUE(queue.has_value());
        EXPECT_GE(queue->CurrentLevelIndex, 0);
        // An index of 9 or -1 must have been replaced in the store too, not just on screen.
        EXPECT_LT(queue->CurrentLevelIndex, static_cast<int>(queue->Levels.size()));
        // rfind from position 0 is a prefix test that picks the two stored-level cases; 99 and 0
        // must both end at 1.
        if (std::string(c.logged).rfind("Stored level", 0) == 0) {
            EXPECT_EQ(gc->GetSaveManager()->GetDirectoryState("europe_Flag").currentLevel, 1);
        }
    }
}

TEST_F(StoredStateTest, BalancesStopAtTheEndsOfTheirRange) {
    struct Case {
        int start;
        int change;
        int expected;
    };
    // 2147483645 + 10 would be 2147483655 and stops at 2147483647. The lowest int is written as
    // -2147483647 - 1 because 2147483648 does not fit an int.
    const Case cases[] = {
        {100, -30, 70},
        {2147483645, 10, 2147483647},
        {2147483647, 2147483647, 2147483647},
        {-2147483640, -100, -2147483647 - 1},  // last: the fixture cannot reset from here
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        SetCoins(0);
        gc->EarnCoins(c.start, false);
        // Losses go through SpendCoins2 with a positive amount, so each end is tested through the
        // call that moves toward it.
        if (c.change >= 0)
            gc->EarnCoins(c.change, false);
        else
            gc->SpendCoins2(-c.change);
        // The controller and its save manager must agree on the stopped value.
        EXPECT_EQ(gc->Coins(), c.expected);
        EXPECT_EQ(gc->GetSaveManager()->GetCoins(), c.expected);
    }
}

}  // namespace
}  // namespace quiz::testing
