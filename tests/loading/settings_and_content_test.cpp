// Loading settings look-ups, the content asset's reading rules and where each
// resource class points.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "core/game_settings.h"
#include "engine/json/record.h"
#include "loading/loading_settings.h"
#include "loading/localization_data.h"
#include "loading/resource.h"

namespace {

using quiz::LoadingStepType;

// The position of each step must equal its type's numeric value. Code that indexes the list by
// type, as the start-up tests do when they erase a step, relies on this order.
TEST(LoadingSettingsTest, NewSettingsHoldEnglishWithOneStepTextPerTypeInTypeOrder) {
    const quiz::LoadingSettings s;
    ASSERT_EQ(s.localizations.size(), 1u);
    EXPECT_EQ(s.localizations[0].name, "English");
    EXPECT_EQ(s.localizations[0].filename, "english");
    const auto& steps = s.localizations[0].messages.localizedLoadingSteps;
    ASSERT_EQ(steps.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(static_cast<int>(steps[i].type), i);

    struct Case {
        LoadingStepType type;
        const char* loading;
        const char* error;
    };
    const Case cases[] = {
        {LoadingStepType::settings, "Loading Settings...",
         "Something went wrong while loading game settings. Please try again later!"},
        {LoadingStepType::resources, "Loading Resources...",
         "Something went wrong while loading resources. Please try again later!"},
        {LoadingStepType::internet_connection, "Establishing Internet Connection...",
         "Please check your internet connection and press Reload!"},
    };
    for (const auto& c : cases) {
        const auto d = s.getByTypeAndLanguage(c.type, "english");
        EXPECT_EQ(d.loadingMessage, c.loading);
        EXPECT_EQ(d.errorMessage, c.error);
    }
    EXPECT_EQ(s.getErrorPopupTitle("english"), "Unable to continue");
    EXPECT_EQ(s.getErrorPopupReload("english"), "Reload");
    EXPECT_EQ(s.getErrorPopupQuit("english"), "Quit");
    // Nine lies beyond the five types, so this reaches the fallback text for a type that has no
    // message of its own.
    EXPECT_EQ(quiz::LocalizedLoadingSteps::DefaultStep(static_cast<LoadingStepType>(9)).loadingMessage,
              "Loading Data...");
}

// The key is the file name, not the display name. Both "Deutsch" and "Other" use "german", and the
// search stops at the first, so the texts of the second are never reached.
TEST(LoadingSettingsTest, LookUpsUseTheFirstLanguageOfThatKeyAndAMissingStepIsEmpty) {
    quiz::LoadingSettings s;
    quiz::Localization german("Deutsch", "german");
    german.messages.startingMessage = "Los geht's!";
    // This assignment replaces the five default steps with a single one, which leaves the language
    // without a content step.
    german.messages.localizedLoadingSteps = {{LoadingStepType::settings, "Einstellungen...", "Fehler"}};
    quiz::Localization shadow("Other", "german");
    shadow.messages.startingMessage = "never read";
    s.localizations = {quiz::Localization(), german, shadow};

    EXPECT_EQ(s.getStartingMessage("german"), "Los geht's!");
    EXPECT_EQ(s.getByTypeAndLanguage(LoadingStepType::settings, "german").loadingMessage, "Einstellungen...");
    const auto missing = s.getByTypeAndLanguage(LoadingStepType::game_data, "german");
    // A missing step gives a default-constructed record; it doesn't borrow the English text.
    // Choosing a substitute is left to the caller.
    EXPECT_EQ(missing, quiz::LoadingStepData());
    EXPECT_EQ(s.getStartingMessage("english"), "Let's get started!");
}

TEST(LoadingSettingsTest, TheShippedSettingsAssetReads) {
    auto text = std::string(GEOQUIZ_ASSET_DIR) + "/details/settings/Loading.json";
    std::ifstream in(text);
    // Reads the file unchanged, whitespace included. If it can't be opened the string is empty,
    // and the assertion on the parsed result is what reports it.
    std::string json((std::istreambuf_iterator<char>(in)), {});
    auto s = quiz::LoadingSettings::FromJson(json);
    ASSERT_TRUE(s) << s.error();
    ASSERT_FALSE(s->localizations.empty());
    EXPECT_EQ(s->localizations.front().filename, "english");
    for (const auto& l : s->localizations) EXPECT_EQ(l.messages.localizedLoadingSteps.size(), 5u) << l.filename;
}

TEST(LocalizationDataTest, NewAssetStartsWithTheStartingTextsAndLetters) {
    const quiz::LocalizationData d;
    EXPECT_EQ(d.gameItems.size(), 69u);
    // Joining the letters checks their order and total, sixteen here, in one comparison, though
    // not how they are divided among the entries.
    std::string letters;
    for (const auto& l : d.randomLetters) letters += l;
    EXPECT_EQ(letters, "ybkwtrjvucqizxlp");
    EXPECT_TRUE(d.tasksData.empty());
}

// The icon's name is used only when the name is empty: "asia" is copied over, "continent_africa"
// stays although it has an icon, and an entry with neither stays empty.
TEST(LocalizationDataTest, SubcategoriesNamedOnlyByTheirIconTakeItAsTheirName) {
    auto d = quiz::LocalizationData::FromJson(R"({"subCategories": [
        {"iconName": "asia", "name": ""},
        {"iconName": "africa", "name": "continent_africa"},
        {"iconName": "", "name": ""}]})");
    ASSERT_TRUE(d) << d.error();
    ASSERT_EQ(d->subCategories.size(), 3u);
    EXPECT_EQ(d->subCategories[0].name, "asia");
    EXPECT_EQ(d->subCategories[1].name, "continent_africa");
    EXPECT_EQ(d->subCategories[2].name, "");
    // Members the file leaves out are empty, not the English starting content.
    EXPECT_TRUE(d->gameItems.empty());
    EXPECT_TRUE(d->randomLetters.empty());
}

TEST(LocalizationDataTest, EveryShippedLanguageReads) {
    for (const char* language : {"english", "russian", "spanish", "german", "french", "portuguese"}) {
        std::ifstream in(std::string(GEOQUIZ_ASSET_DIR) + "/details/localizations/" + language + ".json");
        std::string json((std::istreambuf_iterator<char>(in)), {});
        auto d = quiz::LocalizationData::FromJson(json);
        ASSERT_TRUE(d) << language << ": " << d.error();
        EXPECT_EQ(d->tasksData.size(), 35u) << language;  // 7 regions x 5 modes
        EXPECT_FALSE(d->gameItems.empty()) << language;
    }
}

// Puts a slash before each entry except the first, so {"5", "5_2"} becomes "5/5_2" and a whole
// list can be compared as one string.
std::string Joined(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& s : v) out += (out.empty() ? "" : "/") + s;
    return out;
}

TEST(ResourceClassesTest, PathsAndNamesFollowTheContentRecords) {
    quiz::Level level;
    level.index = 5;
    level.parents = {"s", "c"};
    quiz::Level four = level;
    // The copy differs from the first level only in its mode, so the extra names come from the
    // mode: one image gives "5", four give "5", "5_2", "5_3" and "5_4".
    four.gameType = quiz::GameMode::FourImages;
    quiz::Category category;
    // The category adds its own folder to its parents, "s" and then "c", while the level already
    // lists both as parents. Icon and pictures therefore share the folder content/s/c.
    category.folderName = "c";
    category.parents = {"s"};

    quiz::LevelImagesResource one, many;
    one.SetResourceObject(level);
    many.SetResourceObject(four);
    quiz::ContentIconResource icon;
    icon.SetResourceObject(category);
    quiz::LocalizationDataResource content;
    // The two arguments differ in case, so the expected "english" shows that the file name is used
    // and not the display name.
    content.SetResourceObject(quiz::Localization("English", "english"));
    quiz::GameSettingsResource game;

    struct Case {
        // A reference, so the resources above must outlive the table; it also lets one loop check
        // different classes through their common base.
        const quiz::ResourceBase& r;
        const char* path;
        const char* names;
        bool details;
    };
    const Case cases[] = {
        {one, "content/s/c", "5", false},
        {many, "content/s/c", "5/5_2/5_3/5_4", false},
        {icon, "content/s/c", "icon", false},
        {content, "details/localizations", "english", true},
        {game, "details/settings", "Game", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Joined(c.r.path), c.path);
        EXPECT_EQ(Joined(c.r.names), c.names);
        EXPECT_EQ(c.r.IsDetails(), c.details);
    }
}

}  // namespace

#include "loading/localized_text.h"

namespace {

TEST(LocalizedTextCase, UpperAndLowerCaseCoverTheGamesAlphabets) {
    struct Case {
        const char* in;
        const char* upper;
        const char* lower;
    };
    // The accented and Cyrillic letters take more than one byte in UTF-8, so changing case byte by
    // byte wouldn't convert them. Mixed input matters as well: in "Jogar já" plain and accented
    // letters must both change while the space stays.
    const Case cases[] = {
        {"Play", "PLAY", "play"},
        {"Jogar já", "JOGAR JÁ", "jogar já"},
        {"Größe", "GRÖßE", "größe"},  // ß has no single upper-case letter
        {"Играть ёж", "ИГРАТЬ ЁЖ", "играть ёж"},
        {"Łódź", "ŁÓDŹ", "łódź"},
    };
    // Both conversions start from the same mixed-case input, so letters that already have the
    // wanted case must come through unchanged.
    for (const auto& c : cases) {
        EXPECT_EQ(quiz::ToUpperUtf8(c.in), c.upper) << c.in;
        EXPECT_EQ(quiz::ToLowerUtf8(c.in), c.lower) << c.in;
    }
}

}  // namespace
