#pragma once
// A category's key ("europe_Capital", "all_Letters") read once into its region
// and its question mode, so no screen looks for words inside the key.
//
// Two enums, two questions: QuizMode is what a question asks (the key's word, or
// a planned question's mode); GameMode (records.h) is how a level's picture is
// revealed (plain, pixelated, erased, behind planks, four pictures).
// PictureModeFor is the one mapping between them.
#include <string>
#include <string_view>

#include "core/records.h"

namespace quiz {

enum class QuizMode { Unknown, Flag, Capital, Country, Letters, Map };

// The modes a question can be asked in, in the order screens list them.
inline constexpr QuizMode kQuizModes[] = {QuizMode::Flag, QuizMode::Capital, QuizMode::Country, QuizMode::Letters,
                                          QuizMode::Map};


struct CategoryKey {
    std::string region;  // "europe", "asia", ..., "all"; empty when the key has none
    QuizMode mode = QuizMode::Unknown;

    // "<region>_<Mode>"; a key without '_' is a mode alone. Unknown modes stay
    // Unknown, keeping the region.
    static CategoryKey Parse(std::string_view key);

    bool operator==(const CategoryKey&) const = default;
};

// The picture mode a level of `mode` plays: Country and Map questions hide the
// picture (it would give the answer away), so there is nothing to reveal and
// they play Default whatever the level says; the others keep the level's.
GameMode PictureModeFor(QuizMode mode, GameMode level);

// "Flag", "Capital", "Country", "Letters", "Map" (as keys spell them); "" for Unknown.
const char* QuizModeName(QuizMode mode);
// The mode a key's word names; Unknown for any other word.
QuizMode QuizModeFromName(std::string_view name);

}  // namespace quiz
