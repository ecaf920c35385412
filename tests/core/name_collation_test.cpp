/*
 * Holds the sorting and searching of names to what a reader expects, whatever the accents and
 * capitals, in Latin and Cyrillic script. Sorting and searching are each driven by a table of
 * cases, and text that is not valid UTF-8 must still yield a key.
 */
#include "core/name_collation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using quiz::NameCollation;

TEST(NameCollation, SortsAsAReaderOfTheLanguageWould) {
    struct Case {
        const char* language;
        std::vector<std::string> names;  // in the order a reader expects
    };
    // Österreich sorts as if it began with a plain O, after Oman because s follows m. Compared by
    // bytes it would come after Schweiz, since its first byte, 0xC3, is above all ASCII letters.
    const Case cases[] = {
        {"German", {"Oman", "Österreich", "Pakistan", "Schweden", "Schweiz"}},
        {"French", {"Comores", "Costa Rica", "Côte d'Ivoire", "Croatie", "Égypte", "Équateur", "Érythrée", "Espagne"}},
        {"Spanish", {"Islandia", "Islas Salomón", "Japón", "Jordania", "Malí", "Malta", "Perú", "Polonia"}},
        {"Portuguese", {"Alemanha", "Áustria", "Bélgica", "Brasil", "São Tomé e Príncipe", "Senegal"}},
        {"Russian", {"Ангола", "Египет", "Ёлкино", "Ирландия", "Йемен", "Эстония", "ЮАР", "Япония"}},
        {"case", {"albania", "Algeria", "ANDORRA"}},
    };
    for (const Case& c : cases) {
        // Starting from the reverse order leaves the sort real work to do, and the same work on
        // each run.
        std::vector<std::string> shuffled(c.names.rbegin(), c.names.rend());
        std::sort(shuffled.begin(), shuffled.end(), NameCollation::Less);
        EXPECT_EQ(shuffled, c.names) << c.language;
    }
}

TEST(NameCollation, ASearchIgnoresAccentsAndCase) {
    struct Case {
        const char* name;
        const char* query;
        bool found;
    };
    const Case cases[] = {
        {"Côte d'Ivoire", "cote", true},       {"Côte d'Ivoire", "CÔTE D'I", true},
        {"Österreich", "oster", true},         {"São Tomé e Príncipe", "sao tome", true},
        {"Южно-Африканская Республика", "африк", true}, {"Ёлкино", "елк", true},
        {"Perú", "peru", true},                {"Peru", "perú", true},
        {"Chile", "china", false},             {"Any", "", true},
    };
    for (const Case& c : cases) EXPECT_EQ(NameCollation::Matches(c.name, c.query), c.found) << c.name << " / " << c.query;
}

TEST(NameCollation, BrokenTextStillGivesAKey) {
    // 0xC3 opens a two-byte character; here the text ends, or an ordinary "(" follows. The bytes
    // must come through unchanged.
    EXPECT_EQ(NameCollation::Key(std::string("ab\xC3", 3)), std::string("ab\xC3", 3));
    EXPECT_EQ(NameCollation::Key(std::string("\xC3(", 2)), std::string("\xC3(", 2));
}

}  // namespace
