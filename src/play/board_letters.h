#pragma once
// The characters of the letter board. Answers are names in the game's language,
// so one character on a tile or in a field is a short UTF-8 string ("É", "Ж").
// Letters with diacritics are letters of their own: "É" has its own tile, and
// only that tile fills the field of an "é".
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quiz {

using Glyph = std::string;

// The characters of a UTF-8 text; a stray byte stands as a character of its own.
std::vector<Glyph> SplitGlyphs(std::string_view text);
std::size_t GlyphCount(std::string_view text);
std::string JoinGlyphs(const std::vector<Glyph>& glyphs);

// Letters get a tile to tap; every other character (space, "-", "'", ".", "—")
// stands pre-filled in its field.
bool IsBoardLetter(std::string_view glyph);

// How tiles and fields show a character: upper case in the language's own
// letters ("é" -> "É", "ж" -> "Ж"); "ß" has no single capital and stays.
std::string TileFace(std::string_view text);

// The letters of the current language's board as tile faces, in the order the
// content lists them: the keyboard's fillers come from here, and a key press can
// be matched against them. Empty before the content has loaded.
std::vector<Glyph> BoardAlphabet();

}  // namespace quiz
