#pragma once
// A category's key ("europe_Capital", "all_Letters") read once into its region
// and its question mode, so no screen looks for words inside the key.
#include <string>
#include <string_view>

namespace quiz {

enum class QuizMode { Unknown, Flag, Capital, Country, Letters, Map };

// The modes a question can be asked in, in the order screens list them.
inline constexpr QuizMode kQuizModes[] = {QuizMode::Flag, QuizMode::Capital, QuizMode::Country, QuizMode::Letters,
                                          QuizMode::Map};

// "Flag", "Capital", ...: the word category keys use; "" for Unknown.
const char* ModeName(QuizMode mode);

struct CategoryKey {
    std::string region;  // "europe", "asia", ..., "all"; empty when the key has none
    QuizMode mode = QuizMode::Unknown;

    // "<region>_<Mode>"; a key without '_' is a mode alone. Unknown modes stay
    // Unknown, keeping the region.
    static CategoryKey Parse(std::string_view key);

    bool operator==(const CategoryKey&) const = default;
};

// "Flag", "Capital", "Country", "Letters", "Map" (as keys spell them); "" for Unknown.
const char* QuizModeName(QuizMode mode);
// The mode a key's word names; Unknown for any other word.
QuizMode QuizModeFromName(std::string_view name);

}  // namespace quiz
