// Display names in title case, as answer labels and question texts show them.
#include <gtest/gtest.h>

#include "play/chose_an_answer_manager.h"
#include "engine/services/translation.h"
#include "play/level_frontend_controller.h"
#include "core/title_case.h"

namespace quiz {
namespace {

TEST(CapitalizeWords, FollowsTheTitleCaseRule) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"the gambia", "the Gambia"},  // a small word stays lower case, also first
        {"united states of america", "United States of America"},
        {"us virgin islands", "US Virgin Islands"},
        {"bosnia and herzegovina", "Bosnia and Herzegovina"},
        {"guinea-bissau", "Guinea-Bissau"},        // a hyphen starts a word
        {"trinidad  tobago", "Trinidad  Tobago"},  // empty parts are kept
        {"босния и герцеговина", "Босния и Герцеговина"},
        {"côte d'ivoire", "Côte D'ivoire"},  // identifiers follow the rule
        // Translations keep the casing they were written in.
        {"Côte d'Ivoire", "Côte d'Ivoire"},
        {"El Salvador", "El Salvador"},
        {"Port-au-Prince", "Port-au-Prince"},
        {"Кот-д'Ивуар", "Кот-д'Ивуар"},
        {"Фарерские острова", "Фарерские Острова"},
        {"USA", "USA"},  // wholly upper case stays
        {"the", "the"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChoseAnAnswerManager::CapitalizeWords(c.in), c.out) << c.in;
        EXPECT_EQ(LevelFrontendController::CapitalizeWords(c.in), c.out) << c.in;
    }
}

TEST(ShownName, TranslationsAsWrittenTitleCaseOnlyWithoutOne) {
    struct Case {
        const char* language;
        const char* table;
        const char* id;
        const char* shown;
    };
    const Case cases[] = {
        {"Russian", R"({"faroe islands": "Фарерские острова"})", "faroe islands", "Фарерские острова"},
        {"French", R"({"united arab emirates": "Émirats arabes unis"})", "united arab emirates", "Émirats arabes unis"},
        {"French", R"({"congo dr": "République démocratique du Congo"})", "congo dr", "République démocratique du Congo"},
        {"German", R"({"greece": "Griechenland"})", "bosnia and herzegovina", "Bosnia and Herzegovina"},  // missing
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(engine::Translation::LoadTable(c.language, c.table).ok());
        engine::Translation::SetLanguage(c.language);
        EXPECT_EQ(ShownName(c.id), c.shown) << c.id;
    }
    engine::Translation::Reset();
}

// The rule itself, with a small-word list of the caller's own.
TEST(TitleCaseWords, FollowsTheGivenSmallWords) {
    const std::vector<std::string> smallWords = {"de", "la"};
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"puerto de la cruz", "Puerto de la Cruz"},
        {"isle of man", "Isle Of Man"},  // "of" is not in this list
        {"de gaulle", "de Gaulle"},      // small words stay as written, also first
        {"saint-pierre", "Saint-Pierre"},
        {"Isla de la Juventud", "Isla de la Juventud"},
        {"us", "US"},
        {"ÉCOSSE", "ÉCOSSE"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(TitleCaseWords(c.in, smallWords), c.out) << c.in;
}

TEST(SpecialCharacters, AreThePunctuationSetAndControlCharacters) {
    for (char c : std::string("!@#$%^&*()+-=[]{}|;:',.<>?/`~"))
        EXPECT_TRUE(LevelFrontendController::IsSpecialCharacter(c)) << c;
    for (char c : std::string("az AZ09_\"\\"))
        EXPECT_FALSE(LevelFrontendController::IsSpecialCharacter(c)) << c;
    EXPECT_TRUE(LevelFrontendController::IsSpecialCharacter('\t'));
    EXPECT_TRUE(LevelFrontendController::ContainsSpecialCharacters("st. lucia"));
    EXPECT_FALSE(LevelFrontendController::ContainsSpecialCharacters("costa rica"));
}

}  // namespace
}  // namespace quiz
