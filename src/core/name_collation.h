#pragma once
// Names in the order and the matching a reader of the language expects, not in
// byte order: letters with accents count as their base letter ("Österreich"
// among the O, "Ёмкость" with "Е"), case does not count, and a search typed
// without accents finds the accented name ("cote" finds "Côte d'Ivoire").
//
// Covers the scripts of the game's languages: Latin with its Western and
// Central European accents, and Cyrillic. Anything else keeps its code point.
#include <string>
#include <string_view>

namespace quiz {

class NameCollation {
public:
    // The primary key of a name: lower case, accents folded. Two names compare
    // in reading order when their keys compare bytewise.
    static std::string Key(std::string_view utf8);
    // Reading order, with byte order breaking ties (so the order is total).
    static bool Less(const std::string& a, const std::string& b);
    // Whether `query` (typed by the player) occurs in `name`, by their keys;
    // an empty query matches everything.
    static bool Matches(std::string_view name, std::string_view query);
};

}  // namespace quiz
