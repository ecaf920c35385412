#pragma once
// Title case for display names, shared by the question texts and answer labels.
#include <string>
#include <string_view>
#include <vector>

namespace quiz {

// Words (split at single spaces) become Title Case with the device culture's
// rule: first letter of each word upper, the rest lower, words written wholly
// in upper case kept; a hyphen starts a new word. "us" becomes "US"; the
// small words stay exactly as written, also at the start. A word that already
// holds an upper-case letter was cased by a translator and is kept as written.
std::string TitleCaseWords(std::string_view input, const std::vector<std::string>& smallWords);
// The culture rule alone, for one word.
std::string TitleCaseWord(std::string_view word);
// Whether any letter of the word is upper case.
bool HasUpperCase(std::string_view word);
// The name the player reads for an identifier: its translation exactly as the
// translator wrote it; title case of the identifier only where no translation
// exists. Questions, answer buttons, the letter board and the win popups all
// show names through here, so one name always reads the same.
std::string ShownName(const std::string& identifier);
// The joining words of the languages the game ships.
const std::vector<std::string>& DefaultSmallWords();

}  // namespace quiz
