/*
 * Builds the shareable text of a daily result from parallel lists of answers and modes, counting
 * the score itself.
 */
#include "core/daily_share.h"

namespace quiz {

// A value that matches no case, possible since DailyShareText casts stored ints, also ends at the
// question mark.
std::string ShareModeEmoji(QuizMode mode) {
    switch (mode) {
        case QuizMode::Flag: return "\U0001F6A9";            // triangular flag
        case QuizMode::Capital: return "\U0001F3DB\uFE0F";   // classical building
        case QuizMode::Country: return "\U0001F30D";         // globe
        case QuizMode::Map: return "\U0001F4CD";             // pin
        case QuizMode::Letters: return "\U0001F524";         // letters
        case QuizMode::Unknown: break;
    }
    return "\u2753";
}

std::string DailyShareText(int day, const std::vector<int>& rights, const std::vector<int>& modes, int streak) {
    int score = 0;
    for (int r : rights) score += r ? 1 : 0;
    std::string text = "GeoQuiz #" + std::to_string(day) + " " + std::to_string(score) + "/" +
                       std::to_string(rights.size());
    if (streak > 0) text += " \U0001F525" + std::to_string(streak);
    text += "\n";
    // A modes list shorter than rights still gives one emoji per answer, so the two rows stay
    // aligned.
    for (std::size_t i = 0; i < rights.size(); ++i)
        text += ShareModeEmoji(i < modes.size() ? static_cast<QuizMode>(modes[i]) : QuizMode::Unknown);
    text += "\n";
    for (int r : rights) text += r ? "\u2705" : "\u274C";
    return text;
}

}  // namespace quiz
