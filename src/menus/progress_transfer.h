#pragma once
// The player's progress as one versioned JSON file, to take to another device
// or keep: coins, each category's run, mistakes and star, the save store's
// category records, the memory records, the confused pairs and the days played
// (the statistics and the streak are drawn from those), and the daily
// challenge's record (its streaks and statistics).
//
//   {"format": "geoquiz-progress", "version": 1,
//    "coins": 120,
//    "progress": {"levelsInfo": [...], "categories": {"europe_Flag": {"queue": {...}, "mistakes": 1, "completed": 0}}},
//    "memory": {"Flag": {...}, ...}, "confusions": [...], "days": {...},
//    "daily": {"lastPlayedDay": 3, ..., "distribution": [...]}}
//
// An import takes each section that reads whole and leaves the others as they
// are; a file that is not a progress file, or from a newer version, changes
// nothing. Purchases (removed ads, receipts) stay with the store, not the file.
#include <string>
#include <string_view>
#include <vector>

namespace quiz {

class SaveManager;

struct ImportReport {
    bool read = false;                 // false: not a progress file we can read; nothing changed
    std::vector<std::string> taken;    // sections applied
    std::vector<std::string> refused;  // sections present but damaged, left as they were
    std::vector<std::string> missing;  // sections the file lacks (an older file), left as they were
};

class ProgressTransfer {
public:
    static constexpr const char* kFormat = "geoquiz-progress";
    static constexpr int kVersion = 1;
    static constexpr const char* kFileName = "geoquiz-progress.json";
    // The sections in file order.
    static constexpr const char* kSections[] = {"coins", "progress", "memory", "confusions", "days", "daily"};

    static std::string Export(const SaveManager& saves);
    // Applies to `saves` and stages in the preference store; the caller saves both.
    static ImportReport Import(std::string_view text, SaveManager& saves);

    // In the persistent data folder.
    static std::string DefaultPath();
};

}  // namespace quiz
