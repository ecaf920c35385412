/*
 * Condenses answer records into accuracy sums, a daily series, a mastery map and a grand total;
 * each method works only from its arguments, so they can be called in any order.
 */
#include "core/learning_stats.h"

namespace quiz {

LearningStats::Accuracy LearningStats::AccuracyOf(const MemoryRecords::Places& records,
                                                  const std::set<std::string>* places) {
    Accuracy a;
    for (const auto& [place, r] : records) {
        // A null set means no filter, whereas an empty set excludes every place.
        if (places && !places->count(place)) continue;
        a.answers += r.answers;
        a.rights += r.rights;
    }
    return a;
}

std::vector<int> LearningStats::AnswersPerDay(const MemoryRecords::Days& days, int today, int count) {
    std::vector<int> out;
    // Oldest day first: today 10 and count 3 give days 8, 9, 10; a count of zero or less gives an
    // empty list.
    for (int day = today - count + 1; day <= today; ++day) {
        auto it = days.find(day);
        out.push_back(it == days.end() ? 0 : it->second.answers);
    }
    return out;
}

std::map<std::string, Mastery> LearningStats::MasteryByPlace(const ReviewPlanner::Records& records,
                                                            std::int64_t now) {
    std::map<std::string, Mastery> out;
    for (const auto& [mode, places] : records)
        for (const auto& [place, r] : places) {
            // Places without answers in any mode stay out of the map.
            if (r.answers == 0) continue;
            const Mastery m = MemoryRecords::IsDue(r, now) ? Mastery::Learning : Mastery::Known;
            auto [it, fresh] = out.emplace(place, m);
            // One due mode outweighs the others, whatever order they come in.
            if (!fresh && m == Mastery::Learning) it->second = Mastery::Learning;
        }
    return out;
}

int LearningStats::TotalAnswers(const MemoryRecords::Days& days) {
    int total = 0;
    for (const auto& [day, a] : days) total += a.answers;
    return total;
}

}  // namespace quiz
