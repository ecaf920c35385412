// What the pairs game deals from the country lists: countries with their
// capitals and flags with their names, in the game's language.
#include "pairs/pairs_content.h"

#include <gmock/gmock.h>

#include <map>
#include <set>

#include "engine/core/log.h"
#include "engine/services/translation.h"
#include "engine/storage/player_prefs.h"
#include "pairs_fixture.h"

namespace quiz::testing {
namespace {

using ::testing::Contains;
using ::testing::Pair;

// Folds a flat list of alternating texts into pairs, so {"France", "Paris", "Norway", "Oslo"}
// gives two. Testing i + 1 rather than i drops a last text without a partner and reads nothing
// from an empty list.
std::vector<std::pair<std::string, std::string>> Pairs(const std::vector<std::string>& flat) {
    std::vector<std::pair<std::string, std::string>> out;
    for (size_t i = 0; i + 1 < flat.size(); i += 2) out.emplace_back(flat[i], flat[i + 1]);
    return out;
}

TEST(PairsContent, CountriesComeWithTheirOwnCapitalsInTheGamesLanguage) {
    engine::Log::SetPrintEnabled(false);
    struct Case {
        const char* language;
        const char* region;
        std::pair<std::string, std::string> country, other;
    };
    const Case cases[] = {
        {"English", "europe", {"France", "Paris"}, {"Norway", "Oslo"}},
        {"Russian", "europe", {"Франция", "Париж"}, {"Норвегия", "Осло"}},
        {"English", "all", {"Japan", "Tokyo"}, {"Peru", "Lima"}},
        {"Russian", "all", {"Россия", "Москва"}, {"Турция", "Анкара"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.region);
        // The language is global, so each case resets it first; otherwise a case could pass on
        // what the one before it had set.
        engine::Translation::Reset();
        ASSERT_TRUE(engine::Translation::SetLanguage(c.language));
        const auto pairs = Pairs(pairs_content::CapitalPairs(c.region));
        EXPECT_THAT(pairs, Contains(Pair(c.country.first, c.country.second)));
        EXPECT_THAT(pairs, Contains(Pair(c.other.first, c.other.second)));
        // No text shows on two pairs' cards, or a right pick would count as wrong.
        const auto flat = pairs_content::CapitalPairs(c.region);
        // Remembers the pair in which each text was first seen. Both cards of a pair share i / 2
        // (entries 4 and 5 give 2), so a capital spelled like its own country passes, while the
        // same text in a second pair fails.
        std::map<std::string, size_t> pairOf;
        for (size_t i = 0; i < flat.size(); ++i) {
            auto [it, fresh] = pairOf.emplace(flat[i], i / 2);
            EXPECT_TRUE(fresh || it->second == i / 2) << flat[i];
        }
        // insert reports false for a name already held, so two flags with one name in the same
        // region fail here.
        std::set<std::string> flagNames;
        for (const auto& f : pairs_content::Flags(c.region))
            EXPECT_TRUE(flagNames.insert(f->name()).second) << f->name();
    }
    engine::Translation::Reset();
}

TEST(PairsContent, FlagsAreNamedInTheGamesLanguageAndAnUnknownRegionFallsBackToTheWorld) {
    engine::Log::SetPrintEnabled(false);
    engine::Translation::Reset();
    ASSERT_TRUE(engine::Translation::SetLanguage("Russian"));
    const auto flags = pairs_content::Flags("oceania");
    ASSERT_FALSE(flags.empty());
    std::vector<std::string> names;
    for (const auto& f : flags) {
        ASSERT_NE(f->texture(), nullptr);
        names.push_back(f->name());
    }
    EXPECT_THAT(names, Contains("Австралия"));
    // Equal counts catch a country of the region that was dealt no flag.
    EXPECT_EQ(flags.size(), pairs_content::Countries("oceania").size());

    // Three states of the stored region follow: nothing stored, a value that is no region, and a
    // real one. Only the last is returned as it stands; the other two give "all".
    engine::PlayerPrefs::DeleteAll();
    EXPECT_EQ(pairs_content::ChosenRegion(), "all");
    engine::PlayerPrefs::SetString(pairs_content::kRegionPref, "atlantis");
    EXPECT_EQ(pairs_content::ChosenRegion(), "all");
    engine::PlayerPrefs::SetString(pairs_content::kRegionPref, "sa");
    EXPECT_EQ(pairs_content::ChosenRegion(), "sa");
    engine::PlayerPrefs::DeleteAll();
    engine::Translation::Reset();
}

TEST_F(PairsFixture, ACountryCardPairsWithItsCapitalCardOnly) {
    ASSERT_TRUE(engine::Translation::SetLanguage("English"));
    StartWithTexts(pairs_content::CapitalPairs("europe"));
    // Both cards of a pair carry the same name, the pair's index, so four distinct names mean four
    // pairs on the table.
    ASSERT_EQ(PairNames().size(), 4u);
    // Unshuffled, the first pairs are the list's first countries.
    auto albania = CardsNamed("0");
    auto andorra = CardsNamed("1");
    ASSERT_EQ(albania.size(), 2u);
    // Compared as a set because the test does not rely on which of the two cards holds the
    // country; the lines below tell them apart by their text.
    EXPECT_THAT((std::set<std::string>{CardText(albania[0]), CardText(albania[1])}),
                (std::set<std::string>{"Albania", "Tirana"}));
    auto country = CardText(albania[0]) == "Albania" ? albania[0] : albania[1];
    auto capital = albania[0] == country ? albania[1] : albania[0];
    auto otherCapital = CardText(andorra[0]) == "Andorra" ? andorra[1] : andorra[0];
    Tap(country);
    Tap(otherCapital);
    // Long enough for the pair to be judged and, after a wrong one, for the cards to become usable
    // again before the next tap.
    h.Step(0.8f);
    EXPECT_EQ(game->pairsLeft, 4);
    // The same country card is used again, so this also shows that a wrong pick leaves it
    // playable.
    Tap(country);
    Tap(capital);
    h.Step(0.8f);
    EXPECT_EQ(game->pairsLeft, 3);
    engine::Translation::Reset();
}

}  // namespace
}  // namespace quiz::testing
