#include "core/review_planner.h"

#include <algorithm>

namespace quiz {

ReviewPlanner::Records ReviewPlanner::LoadAll() {
    Records records;
    for (QuizMode mode : kQuizModes) records[mode] = MemoryRecords::Load(mode);
    return records;
}

std::vector<DueQuestion> ReviewPlanner::Due(const Records& records, const std::set<std::string>* places,
                                            std::int64_t now) {
    std::vector<DueQuestion> due;
    for (const auto& [mode, byPlace] : records)
        for (const auto& [place, record] : byPlace) {
            if (places && !places->count(place)) continue;
            if (MemoryRecords::IsDue(record, now))
                due.push_back({{mode, place}, record.lastRight ? MemoryRecords::Recall(record, now) : 0});
        }
    // Ties (fresh misses) go to the oldest first, then by name, so a plan is repeatable.
    std::stable_sort(due.begin(), due.end(),
                     [](const DueQuestion& a, const DueQuestion& b) { return a.recall < b.recall; });
    return due;
}

namespace {

// Round robin over the modes: each step takes the most forgotten question of a
// mode other than the one just asked, while another mode has any left.
std::vector<PlannedQuestion> Interleave(std::vector<DueQuestion> picked) {
    std::vector<PlannedQuestion> out;
    QuizMode last = QuizMode::Unknown;
    while (!picked.empty()) {
        auto next = std::find_if(picked.begin(), picked.end(),
                                 [&](const DueQuestion& d) { return d.question.mode != last; });
        if (next == picked.end()) next = picked.begin();
        last = next->question.mode;
        out.push_back(next->question);
        picked.erase(next);
    }
    return out;
}

}  // namespace

PlannedRun ReviewPlanner::Plan(std::string key, const std::vector<DueQuestion>& due,
                               const std::vector<Confusion>& confusions, std::size_t length) {
    PlannedRun run;
    run.key = std::move(key);
    std::vector<DueQuestion> picked(due.begin(), due.begin() + std::min(length, due.size()));
    run.questions = Interleave(std::move(picked));

    // Each confused place comes right after its partner: moved there when the
    // run holds it anyway, added in the same mode when it does not.
    std::size_t added = 0;
    for (std::size_t i = 0; i < run.questions.size(); ++i) {
        const PlannedQuestion asked = run.questions[i];
        for (const std::string& other : MemoryRecords::LookAlikes(confusions, asked.place, asked.mode)) {
            const PlannedQuestion partner{asked.mode, other};
            auto at = std::find(run.questions.begin(), run.questions.end(), partner);
            const auto index = static_cast<std::size_t>(at - run.questions.begin());
            if (at != run.questions.end() && index <= i + 1) break;  // already asked or next
            if (at != run.questions.end()) {
                run.questions.erase(at);
            } else {
                if (added == kMaxPartners) break;
                ++added;
            }
            run.questions.insert(run.questions.begin() + static_cast<std::ptrdiff_t>(i + 1), partner);
            ++i;  // the partner's own partners were just placed: its look-alike is this one
            break;
        }
    }
    return run;
}

std::string ReviewPlanner::RunKey(const std::string& region) {
    return region.empty() || region == "all" ? "review" : "review_" + region;
}

}  // namespace quiz
