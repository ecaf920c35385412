#pragma once
// The Review entry of the menus: how many places of a region are due, and the
// run that plays them. "all" (or "") counts every place the player has met.
#include <set>
#include <string>

#include "core/planned_run.h"

namespace quiz {

class ReviewEntry {
public:
    static int DueCount(const std::string& region);
    static PlannedRun Plan(const std::string& region);
    // Plays the region's due places; false (and nothing opens) when none is due.
    static bool Open(const std::string& region);
    // "12 due", or "Nothing due".
    static std::string DueText(int due);

private:
    // Null for every place.
    static const std::set<std::string>* Places(const std::string& region, std::set<std::string>& storage);
};

}  // namespace quiz
