/*
 * Pins down the rules the plain data records keep around JSON: which older fields fill newer ones
 * after reading, which fields are left out when writing, and which values are derived from others.
 * Most tests run a table of JSON texts or small records through one rule and compare the results.
 * Progress comparison and the parsing and starting texts of localization keys are covered at the
 * end.
 */
#include <gtest/gtest.h>

#include "core/localization_item_type.h"
#include "core/records.h"
#include "engine/json/record.h"

namespace quiz {
namespace {

// A text that does not parse is reported as a failed expectation and yields a default Level, so
// the remaining cases of a table still run.
Level ReadLevel(const std::string& json) {
    auto r = engine::json::FromJson<Level>(json);
    EXPECT_TRUE(r.ok()) << r.error();
    return r.value_or(Level());
}

// The older number and cost are used only where index and reward are zero, and an explicit zero
// counts as absent: with cost 5 and reward 0 the reward becomes 5. A nonzero newer value wins, so
// number 7 with index 3 gives 3.
TEST(LevelRecord, AfterDeserializeFillsIndexAndRewardFromOlderFields) {
    struct Case {
        const char* json;
        int index;
        int reward;
    } cases[] = {
        {R"({"number":7})", 7, 0},
        {R"({"number":7,"index":3})", 3, 0},
        {R"({"cost":50})", 0, 50},
        {R"({"cost":50,"reward":20})", 0, 20},
        {R"({"index":2,"number":9,"cost":5,"reward":0})", 2, 5},
    };
    for (const auto& c : cases) {
        Level l = ReadLevel(c.json);
        EXPECT_EQ(l.index, c.index) << c.json;
        EXPECT_EQ(l.reward, c.reward) << c.json;
    }
}

// The switch lies between two and three wrong answers: two still mean typing letters, three offer
// variants.
TEST(LevelRecord, AnswerTypeNeedsMoreThanTwoWrongAnswers) {
    struct Case {
        const char* json;
        AnswerType expected;
    } cases[] = {
        {R"({})", AnswerType::Letters},
        {R"({"wrongAnswers":["a","b"]})", AnswerType::Letters},
        {R"({"wrongAnswers":["a","b","c"]})", AnswerType::Variants},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadLevel(c.json).AnswerType(), c.expected) << c.json;
}

TEST(LevelRecord, DerivedFieldsAreNotWritten) {
    Level l(3);
    l.isComplete = true;
    l.parents = {"europe_Flag"};
    // The full text is compared, so field names, their order and the defaults are all fixed here.
    // Neither isComplete nor parents appears, although both were set.
    EXPECT_EQ(engine::json::ToJson(l),
              R"({"index":3,"gameType":0,"rightAnswer":"?","noImage":false,"cost":0,"reward":0,"imageText":"",)"
              R"("wrongAnswers":[],"imageDescription":"","number":0})");
    EXPECT_EQ(l.Name(), "3");
}

// The same filling rule as for levels: orderNumber steps in for a missing sortingIndex, and name
// for a missing folderName. A value present in the newer field is kept.
TEST(CategoryRecord, AfterDeserializeFillsSortingIndexAndFolderName) {
    struct Case {
        const char* json;
        int sortingIndex;
        const char* folderName;
    } cases[] = {
        {R"({"orderNumber":4})", 4, ""},
        {R"({"orderNumber":4,"sortingIndex":2})", 2, ""},
        {R"({"name":"asia_Flag"})", 0, "asia_Flag"},
        {R"({"name":"asia_Flag","folderName":"asia_Capital"})", 0, "asia_Capital"},
    };
    for (const auto& c : cases) {
        auto r = engine::json::FromJson<Category>(c.json);
        ASSERT_TRUE(r.ok()) << r.error();
        EXPECT_EQ(r->sortingIndex, c.sortingIndex) << c.json;
        EXPECT_EQ(r->folderName, c.folderName) << c.json;
    }
}

// One level with an image is enough to make the result false. A category without levels counts as
// having none, and forceNoImage overrides whatever the levels say.
TEST(CategoryRecord, HasNoImage) {
    auto level = [](bool noImage) {
        Level l(1);
        l.noImage = noImage;
        return l;
    };
    struct Case {
        std::vector<Level> levels;
        bool force;
        bool expected;
    } cases[] = {
        {{}, false, true},
        {{level(true), level(true)}, false, true},
        {{level(true), level(false), level(true)}, false, false},
        {{level(true), level(false)}, true, true},
    };
    for (const auto& c : cases) {
        Category cat;
        cat.Levels = c.levels;
        cat.forceNoImage = c.force;
        EXPECT_EQ(cat.HasNoImage(), c.expected);
    }
}

// The three arguments are the name, the number of levels and the sorting index. The name fills the
// folder and localized names as well.
TEST(CategoryRecord, PlaceholderHasNumberedQuestionLevels) {
    Category c("europe_Flag", 3, 5);
    EXPECT_EQ(c.folderName, "europe_Flag");
    EXPECT_EQ(c.name, "europe_Flag");
    EXPECT_EQ(c.localizedName, "europe_Flag");
    EXPECT_EQ(c.sortingIndex, 5);
    ASSERT_EQ(c.Length(), 3);
    for (int i = 0; i < 3; ++i) {
        // Level indices start at 1 while the vector starts at 0, hence the offset.
        EXPECT_EQ(c.Levels[static_cast<size_t>(i)].index, i + 1);
        EXPECT_EQ(c.Levels[static_cast<size_t>(i)].rightAnswer, "?");
    }
    EXPECT_EQ(c.CompletedLength(), 0);
}

TEST(SubCategoryRecord, EmptyNameTakesIconName) {
    auto a = engine::json::FromJson<SubCategory>(R"({"iconName":"asia","name":""})");
    auto b = engine::json::FromJson<SubCategory>(R"({"iconName":"asia","name":"east"})");
    // Both results are checked before they are dereferenced below.
    ASSERT_TRUE(a.ok() && b.ok());
    EXPECT_EQ(a->name, "asia");
    EXPECT_EQ(b->name, "east");
}

TEST(LevelInfoRecord, ResetHintsClearsHintStateOnly) {
    LevelInfo info;
    info.directoryName = "asia_Letters";
    info.currentLevel = 7;
    info.lettersOppened = 2;
    info.isLettersRemoved = true;
    info.openedPictures = 3;
    info.openedPlanks = {1, 4};
    info.maskPath = "/tmp/mask.png";
    info.disclosedAnswers = {"x"};
    info.chanseUsed = true;
    info.isNewRecord = true;
    info.levelBet = 60;
    info.failedLevels = {FailedLevel(3, -50)};
    info.ResetHints();

    // Names just the four values that survive: category, level, new-record mark and failed levels.
    // Everything else, including the bet of 60, has to fall back to its default.
    LevelInfo expected;
    expected.directoryName = "asia_Letters";
    expected.currentLevel = 7;
    expected.isNewRecord = true;
    expected.failedLevels = {FailedLevel(3, -50)};
    EXPECT_EQ(info, expected);
}

// The mark exists only in memory. An entry read back from JSON therefore comes out as false,
// whatever it was when written.
TEST(LevelInfoRecord, IsNewRecordIsNeverWritten) {
    LevelInfo info;
    info.directoryName = "sa_Flag";
    info.currentLevel = 2;
    info.isNewRecord = true;
    const std::string json = engine::json::ToJson(info);
    EXPECT_EQ(json.find("isNewRecord"), std::string::npos);
    auto back = engine::json::FromJson<LevelInfo>(json);
    ASSERT_TRUE(back.ok());
    EXPECT_FALSE(back->isNewRecord);
    EXPECT_EQ(back->currentLevel, 2);
}

// Builds a record from pairs of category name and level. Entries are appended as given, without
// merging repeated names.
DataToSave Progress(std::vector<std::pair<std::string, int>> entries, int coins = 0) {
    DataToSave d(coins);
    for (auto& [name, level] : entries) {
        LevelInfo i;
        i.directoryName = name;
        i.currentLevel = level;
        d.levelsInfo.push_back(i);
    }
    return d;
}

// Despite its name, Equals has a direction: {a:5, b:1} covers {a:5}, but not the other way round.
// A category missing on the left counts as behind even if the other side is only at level 1, and
// coins are ignored.
TEST(DataToSaveRecord, EqualsMeansAtLeastAsFarEverywhere) {
    struct Case {
        DataToSave mine;
        DataToSave other;
        bool expected;
    } cases[] = {
        {Progress({{"a", 5}}), Progress({{"a", 3}}), true},
        {Progress({{"a", 3}}), Progress({{"a", 5}}), false},
        {Progress({{"a", 5}}), Progress({{"a", 5}, {"b", 1}}), false},
        {Progress({{"a", 5}, {"b", 1}}), Progress({{"a", 5}}), true},
        {Progress({{"a", 5}}, 0), Progress({{"a", 5}}, 99999), true},
        {Progress({}), Progress({}), true},
        {Progress({}), Progress({{"a", 1}}), false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.mine.Equals(c.other), c.expected);
}

TEST(DataToSaveRecord, NewRecordAllowsAds) {
    DataToSave d(1000);
    EXPECT_EQ(d.coinsCount, 1000);
    EXPECT_TRUE(d.ads);
    EXPECT_TRUE(d.levelsInfo.empty());
}

TEST(LocalizationKeys, NamesNumbersAndStartingTexts) {
    // The enumerator carries a trailing underscore because continue is a C++ keyword; the text
    // form does without it.
    EXPECT_EQ(ParseLocalizationItemType("continue"), LocalizationItemType::continue_);
    EXPECT_EQ(ParseLocalizationItemType("77"), LocalizationItemType::cat_name_europe);
    EXPECT_EQ(ParseLocalizationItemType("play_button"), LocalizationItemType::play_button);
    // The category placeholder used in texts is not a key, so it has to be substituted separately
    // from the keys.
    EXPECT_FALSE(ParseLocalizationItemType("category").has_value());
    EXPECT_FALSE(ParseLocalizationItemType("").has_value());
    EXPECT_STREQ(ToString(LocalizationItemType::cat_name_europe), "cat_name_europe");

    auto items = StartingLocalizationItems();
    EXPECT_EQ(items.size(), 69u);  // every key but the nine that start without text
    // Null means that a key starts without any text, which differs from the key whose starting
    // text is the empty string. Callers must check for null before building a string.
    EXPECT_EQ(StartingEnglishText(LocalizationItemType::reveal), nullptr);
    EXPECT_STREQ(StartingEnglishText(LocalizationItemType::empty), "");
    EXPECT_NE(std::string(StartingEnglishText(LocalizationItemType::sharing_text)).find("{{category}}"),
              std::string::npos);
}

}  // namespace
}  // namespace quiz
