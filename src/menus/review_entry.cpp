/*
 * Finds the review questions that are due in a region and starts a run with them. The count and
 * the plan are worked out separately: each loads the saved records again and asks the planner what
 * is due at that moment, so a count shown earlier can differ from the run opened later.
 */
#include "menus/review_entry.h"

#include "content/levels_base.h"
#include "core/memory_records.h"
#include "core/review_planner.h"
#include "presentation/ui_boxes.h"
#include "engine/services/translation.h"

namespace quiz {

// A non-null result points into the caller's storage, which must outlive its use. Without loaded
// content the set stays empty instead of becoming null, since null would mean every place.
const std::set<std::string>* ReviewEntry::Places(const std::string& region, std::set<std::string>& storage) {
    if (region.empty() || region == "all") return nullptr;
    if (auto* content = Levelsbase::instance())
        for (auto& place : content->RegionList(region, RegionListKind::Countries)) storage.insert(std::move(place));
    return &storage;
}

int ReviewEntry::DueCount(const std::string& region) {
    std::set<std::string> storage;
    return static_cast<int>(
        ReviewPlanner::Due(ReviewPlanner::LoadAll(), Places(region, storage), MemoryRecords::Clock()()).size());
}

PlannedRun ReviewEntry::Plan(const std::string& region) {
    std::set<std::string> storage;
    const auto due = ReviewPlanner::Due(ReviewPlanner::LoadAll(), Places(region, storage), MemoryRecords::Clock()());
    return ReviewPlanner::Plan(ReviewPlanner::RunKey(region), due, MemoryRecords::LoadConfusions());
}

bool ReviewEntry::Open(const std::string& region) {
    PlannedRun run = Plan(region);
    if (run.questions.empty()) return false;
    OpenPlannedRun(run);
    return true;
}

std::string ReviewEntry::DueText(int due) {
    return due > 0 ? UiBoxes::Term("ui_due", std::to_string(due)) : engine::Translation::Get("ui_nothing_due");
}

}  // namespace quiz
