#pragma once
// Which places are due and in what order a Review run asks them. Due means the
// memory model puts recall below the retention it aims for, or the last answer
// was a miss. A run takes the most forgotten first, interleaves the modes (a
// flag, then a capital, then a map ...) and brings a place the player mixed up
// with another right before that other one, so the two are told apart side by
// side. Pure: the caller loads the records and says which places count.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/memory_records.h"
#include "core/planned_run.h"

namespace quiz {

struct DueQuestion {
    PlannedQuestion question;
    double recall = 0;
};

class ReviewPlanner {
public:
    using Records = std::map<QuizMode, MemoryRecords::Places>;

    static constexpr std::size_t kRunLength = 20;
    // Look-alikes a run may add beyond its length.
    static constexpr std::size_t kMaxPartners = 5;

    // Every mode's records from the preference store.
    static Records LoadAll();

    // Due questions about `places` (every place when null), most forgotten first.
    static std::vector<DueQuestion> Due(const Records& records, const std::set<std::string>* places,
                                        std::int64_t now);

    static PlannedRun Plan(std::string key, const std::vector<DueQuestion>& due,
                           const std::vector<Confusion>& confusions, std::size_t length = kRunLength);

    // "review" for every region, "review_<region>" for one.
    static std::string RunKey(const std::string& region);
};

}  // namespace quiz
