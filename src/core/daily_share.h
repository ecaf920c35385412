#pragma once
// The daily result as text to share: the number, the score, the streak, then
// the mode of each question and whether it was right, column by column. It
// names no place, so it spoils nothing for those still to play the day.
//
//     GeoQuiz #123 8/10 🔥12
//     🚩🏛️🌍📍🚩🏛️🌍📍🚩🏛️
//     ✅✅❌✅✅✅❌✅✅✅
#include <string>
#include <vector>

#include "core/category_key.h"

namespace quiz {

// The emoji a question's mode is shown by in the shared text.
std::string ShareModeEmoji(QuizMode mode);
// `rights` and `modes` run in question order (modes as QuizMode values); the
// streak is left out when it is 0.
std::string DailyShareText(int day, const std::vector<int>& rights, const std::vector<int>& modes, int streak);

}  // namespace quiz
