/*
 * Splits UTF-8 text into single characters and tells which of them are letters. SplitGlyphs goes
 * by the byte patterns alone, while IsBoardLetter decodes a character to its code point and
 * classifies that. BoardAlphabet runs both over the letters the GameController lists. Broken UTF-8
 * is accepted: no byte is dropped, so joining the glyphs gives back the same text.
 */
#include "play/board_letters.h"

#include <locale.h>

#include <cwctype>

#include "core/game_controller.h"
#include "loading/localized_text.h"

namespace quiz {
namespace {

// The top bits of the first byte give the length: 0xC3 >> 5 is 6, so two bytes. A continuation
// byte such as 0x89 matches no pattern and gives 0.
std::size_t SequenceLength(unsigned char b) {
    if (b < 0x80) return 1;
    if ((b >> 5) == 6) return 2;
    if ((b >> 4) == 14) return 3;
    if ((b >> 3) == 30) return 4;
    return 0;
}

char32_t Decode(std::string_view g) {
    const std::size_t len = g.empty() ? 0 : SequenceLength(static_cast<unsigned char>(g[0]));
    // Input that is not exactly one whole character is judged by its first byte alone.
    if (len == 0 || len != g.size()) return g.empty() ? 0 : static_cast<unsigned char>(g[0]);
    // The mask keeps the payload bits of the first byte. For "É" (0xC3 0x89) it is 0x7F >> 2 =
    // 0x1F, which leaves 3; then 3 << 6 | 9 = 0xC9.
    char32_t c = len == 1 ? static_cast<unsigned char>(g[0]) : static_cast<unsigned char>(g[0]) & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) c = (c << 6) | (static_cast<unsigned char>(g[k]) & 0x3F);
    return c;
}

bool IsLetterCodePoint(char32_t c) {
    if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z')) return true;
    if (c < 0xC0) return false;
    if (c <= 0x24F) return c != 0xD7 && c != 0xF7;  // Latin-1 and Latin Extended, but × and ÷
    if (c >= 0x400 && c <= 0x4FF) return true;        // Cyrillic
    // Created once and kept, so the answer does not depend on the locale the program runs in. If
    // it cannot be created, the remaining characters count as no letters.
    static locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return loc && iswalpha_l(static_cast<wint_t>(c), loc) != 0;
}

}  // namespace

std::vector<Glyph> SplitGlyphs(std::string_view text) {
    std::vector<Glyph> out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t len = SequenceLength(static_cast<unsigned char>(text[i]));
        // The length check comes first so that a character cut off at the end of the text is not
        // read past its end.
        bool whole = len > 0 && i + len <= text.size();
        for (std::size_t k = 1; whole && k < len; ++k)
            whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (!whole) len = 1;
        out.emplace_back(text.substr(i, len));
        i += len;
    }
    return out;
}

std::size_t GlyphCount(std::string_view text) { return SplitGlyphs(text).size(); }

std::string JoinGlyphs(const std::vector<Glyph>& glyphs) {
    std::string out;
    for (const auto& g : glyphs) out += g;
    return out;
}

bool IsBoardLetter(std::string_view glyph) { return IsLetterCodePoint(Decode(glyph)); }

std::string TileFace(std::string_view text) { return ToUpperUtf8(std::string(text)); }

std::vector<Glyph> BoardAlphabet() {
    std::vector<Glyph> out;
    auto* gc = GameController::Instance();
    if (!gc) return out;
    for (const auto& letter : gc->RandomLetters())
        for (const auto& g : SplitGlyphs(letter))
            if (IsBoardLetter(g)) out.push_back(TileFace(g));
    return out;
}

}  // namespace quiz
