/*
 * Turns identifiers into names fit for display. ShownName asks the translation service first and
 * falls back to TitleCaseWords, which splits at spaces and hands TitleCaseWord the parts that hold
 * no capital and are not small words. Case is tested and changed on code points, so text is
 * decoded from UTF-8, altered and encoded again.
 */
#include "core/title_case.h"

#include <locale.h>

#include <clocale>
#include <cwctype>

#include "engine/services/translation.h"

namespace quiz {
namespace {

locale_t UnicodeLocale() {
    // C.UTF-8 knows the case of every script; without it only ASCII changes.
    static locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return loc;
}

char32_t Upper(char32_t c) {
    if (locale_t l = UnicodeLocale())
        return static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), l));
    return (c >= 'a' && c <= 'z') ? c - 32 : c;
}
char32_t Lower(char32_t c) {
    if (locale_t l = UnicodeLocale())
        return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), l));
    return (c >= 'A' && c <= 'Z') ? c + 32 : c;
}
bool IsLetter(char32_t c) {
    if (locale_t l = UnicodeLocale()) return iswalpha_l(static_cast<wint_t>(c), l) != 0;
    // With no locale, a code point from 0x80 up counts as a letter, so an accented word stays one
    // run; otherwise "são" would break at "ã" and come out as "SãO".
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80;
}

std::u32string Decode(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        // The top bits of the first byte give the sequence length: 0xC3 >> 5 is 6, so two bytes.
        // Adding it to i catches a sequence cut off by the end of the text.
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {  // stray byte: keep it as it is
            out.push_back(b);
            ++i;
            continue;
        }
        // Drops the length bits; each further byte then adds six bits. "é" is C3 A9: 0xC3 & 0x1F =
        // 3, shifted to 0xC0, with 0x29 gives 0xE9.
        char32_t c = len == 1 ? b : b & (0x7F >> len);
        for (int k = 1; k < len; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(c);
        i += len;
    }
    return out;
}

// The ranges pick the shortest form. U+2019 takes three bytes: 0xE0 | 2, 0x80 | 0 and 0x80 | 0x19,
// that is E2 80 99.
std::string Encode(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace

std::string TitleCaseWord(std::string_view word) {
    std::u32string s = Decode(word);
    std::size_t i = 0;
    while (i < s.size()) {
        if (!IsLetter(s[i])) {
            ++i;
            continue;
        }
        // One run of letters (an apostrophe inside a word keeps it together).
        std::size_t end = i;
        // Cleared by a letter that Upper would change. "USA" and scripts without case leave it set
        // and the run untouched, while "McDONALD" becomes "Mcdonald".
        bool allUpper = true;
        while (end < s.size() && (IsLetter(s[end]) || s[end] == U'\'' || s[end] == U'\u2019')) {
            if (IsLetter(s[end]) && Upper(s[end]) != s[end]) allUpper = false;
            ++end;
        }
        if (!allUpper) {
            s[i] = Upper(s[i]);
            for (std::size_t k = i + 1; k < end; ++k) s[k] = Lower(s[k]);
        }
        i = end;
    }
    return Encode(s);
}

bool HasUpperCase(std::string_view word) {
    for (char32_t c : Decode(word))
        if (Lower(c) != c) return true;
    return false;
}

std::string TitleCaseWords(std::string_view input, const std::vector<std::string>& smallWords) {
    std::string out;
    std::size_t start = 0;
    while (true) {
        const std::size_t sp = input.find(' ', start);
        // Two spaces in a row, or one at the end, give an empty part that adds nothing, so the
        // spacing of the input survives.
        const std::string_view part =
            input.substr(start, sp == std::string_view::npos ? sp : sp - start);
        if (start > 0) out.push_back(' ');
        if (part == "us") {
            out += "US";
        } else if (HasUpperCase(part)) {
            // The term tables are cased by hand ("Côte d'Ivoire", "El Salvador",
            // "Port-au-Prince"); re-casing them would only spoil them.
            out += part;
        } else {
            bool small = false;
            for (const auto& w : smallWords)
                if (part == w) small = true;
            out += small ? std::string(part) : TitleCaseWord(part);
        }
        if (sp == std::string_view::npos) break;
        start = sp + 1;
    }
    return out;
}

std::string ShownName(const std::string& identifier) {
    if (engine::Translation::Has(identifier)) {
        std::string name = engine::Translation::Get(identifier);
        // An empty translation counts as none; otherwise the player would see a blank name.
        if (!name.empty()) return name;
    }
    return TitleCaseWords(identifier, DefaultSmallWords());
}

// Compared byte for byte with a whole part: "l'" matches on its own but not inside "l'aquila",
// which becomes "L'aquila". Entries are lower case because a part with a capital is copied before
// the list is consulted.
const std::vector<std::string>& DefaultSmallWords() {
    static const std::vector<std::string> words = {
        "and", "of",  "the", "и",   "в",     "на",    "y",   "de",  "del", "la",  "el",
        "los", "las", "e",   "di",  "della", "delle", "dei", "il",  "lo",  "l'",  "i",
        "gli", "le",  "und", "von", "der",   "die",   "das", "et",  "du",  "des", "les",
        "do",  "da",  "dos", "o",   "a",     "os",    "as",  "och", "av",  "og",  "af",
        "en",  "van", "het", "z",   "і",     "та",    "з",   "ja",  "ve",  "ile", "와",
        "과",  "및",  "と",  "の",  "dan",   "dari",  "và",  "của", "और",  "का"};
    return words;
}

}  // namespace quiz
