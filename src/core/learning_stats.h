#pragma once
// Figures the statistics screen shows, drawn from the memory records and the
// days played. Pure: the screen loads the records and passes them in.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/memory_records.h"
#include "core/review_planner.h"

namespace quiz {

enum class Mastery { New, Learning, Known };

class LearningStats {
public:
    struct Accuracy {
        int answers = 0;
        int rights = 0;
        bool operator==(const Accuracy&) const = default;
    };

    // Over `places` (every place when null).
    static Accuracy AccuracyOf(const MemoryRecords::Places& records, const std::set<std::string>* places);
    // Answers of each of the `count` days ending `today`, oldest first.
    static std::vector<int> AnswersPerDay(const MemoryRecords::Days& days, int today, int count = 30);
    // Known: every mode it was asked in is remembered (recall at least 90%,
    // last answer right); Learning: asked, not yet known. Places never asked are absent.
    static std::map<std::string, Mastery> MasteryByPlace(const ReviewPlanner::Records& records, std::int64_t now);
    static int TotalAnswers(const MemoryRecords::Days& days);
};

}  // namespace quiz
