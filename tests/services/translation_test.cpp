/*
 * Checks term lookup by language against a fixture that mixes the two ways a table arrives:
 * English and Russian are loaded from text in the set-up, while German and Broken sit as files
 * under a temporary resource root until SetLanguage asks for them. Translation and Resources hold
 * process-wide state, so the fixture resets both around each test. The tests then switch language,
 * read terms back and capture the log to check the warnings.
 */
#include "engine/services/translation.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/resources.h"
#include "engine/core/log.h"

namespace {

using engine::Translation;

class TranslationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a mutable
        // string rather than a literal.
        std::string pattern = (std::filesystem::temp_directory_path() / "geoquiz-i18n-XXXXXX").string();
        root = mkdtemp(pattern.data());
        std::filesystem::create_directories(root / "i18n");
        std::ofstream(root / "i18n/German.json") << R"({"spain": "Spanien", "ui_loading": "Wird geladen"})";
        std::ofstream(root / "i18n/Broken.json") << R"(["not", "an", "object"])";
        engine::Resources::SetRoots({root.string()});
        Translation::Reset();
        ASSERT_TRUE(Translation::LoadTable("English", R"({"spain": "spain", "ui_loading": "Loading...",
                                                          "the_gambia": "the gambia", "empty": ""})"));
        // The number under count does not make the load fail; the lookup cases below expect that
        // id to be absent.
        ASSERT_TRUE(Translation::LoadTable("Russian", R"({"spain": "испания", "count": 3})"));
    }
    void TearDown() override {
        Translation::Reset();
        engine::Resources::ResetRoots();
        std::filesystem::remove_all(root);
    }
    std::filesystem::path root;
};

TEST_F(TranslationTest, LooksUpTermsInTheCurrentLanguage) {
    EXPECT_EQ(Translation::CurrentLanguage(), "English");
    struct Case {
        std::string language;
        std::string id;
        std::string text;
        bool has;
    };
    const std::vector<Case> cases = {
        {"English", "spain", "spain", true},
        {"English", "ui_loading", "Loading...", true},
        {"English", "empty", "", true},  // present, deliberately empty
        {"English", "france", "", false},
        {"Russian", "spain", "испания", true},
        {"Russian", "ui_loading", "", false},  // no falling back to English
        {"Russian", "count", "", false},       // a number is not a term
        {"German", "spain", "Spanien", true},  // read from i18n/German.json on first use
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language + "/" + c.id);
        ASSERT_TRUE(Translation::SetLanguage(c.language));
        EXPECT_EQ(Translation::CurrentLanguage(), c.language);
        EXPECT_EQ(Translation::Get(c.id), c.text);
        EXPECT_EQ(Translation::Has(c.id), c.has);
    }
}

TEST_F(TranslationTest, MissingTermWarnsOnceNamingTermAndLanguage) {
    ASSERT_TRUE(Translation::SetLanguage("Russian"));
    engine::LogCapture log;
    // Three lookups of the same id stand for three frames, and the log must hold one warning, not
    // three.
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(Translation::Get("ui_loading"), "");
    EXPECT_EQ(log.Count("no term \"ui_loading\" in language Russian"), 1);
    ASSERT_TRUE(Translation::SetLanguage("English"));
    EXPECT_EQ(Translation::Get("france"), "");
    EXPECT_TRUE(log.Contains("no term \"france\" in language English"));
}

TEST_F(TranslationTest, UnknownOrBrokenLanguagesKeepTheCurrentOne) {
    ASSERT_TRUE(Translation::SetLanguage("Russian"));
    // Taken from the i18n folder, the last name would lead back to German.json, which exists, so
    // it has to be refused as a name and not for lack of a file.
    for (const std::string language : {"Klingon", "Broken", "", "../i18n/German"}) {
        SCOPED_TRACE(language);
        engine::LogCapture log;
        EXPECT_FALSE(Translation::SetLanguage(language));
        EXPECT_EQ(Translation::CurrentLanguage(), "Russian");
        EXPECT_TRUE(log.Contains("no term table for language"));
    }
    EXPECT_EQ(Translation::Get("spain"), "испания");

    // The JSON stops after the colon, so the load must fail and register no table for French.
    EXPECT_FALSE(Translation::LoadTable("French", "{\"spain\": "));
    EXPECT_FALSE(Translation::HasTable("French"));
    // Replacing a table takes effect at once.
    ASSERT_TRUE(Translation::LoadTable("Russian", R"({"spain": "Испания"})"));
    EXPECT_EQ(Translation::Get("spain"), "Испания");
}

}  // namespace
