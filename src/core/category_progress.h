#pragma once
// Derives the menus' category lists from the content and the saved progress:
// numbering, completion, current and previous level, and locking. Works on
// copies, so running it again never accumulates anything.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/records.h"

namespace quiz {

class GameSettings;

using SavedStateLookup = std::function<LevelInfo(const std::string& folderName)>;

// The category as shown: `position` is its 0-based place among all categories.
Category PrepareCategory(const Category& content, int position, LevelInfo saved, std::int32_t defaultWinReward);

std::vector<Category> GetCategoriesWithLockingState(std::vector<Category> categories, bool shouldLock,
                                                    std::int32_t unlockedAtStart,
                                                    std::int32_t mustBeAvailableAtLeast);

struct CategoryLists {
    std::vector<Category> categories;
    // Only produced when subcategories are enabled.
    std::optional<std::vector<SubCategory>> subCategories;
};

CategoryLists ComputeCategoryLists(const std::vector<Category>& tasksData, const std::vector<SubCategory>& subCategories,
                                   const GameSettings& settings, const SavedStateLookup& savedState);

// Brings lists made by ComputeCategoryLists up to date with the saved progress,
// in place: completion, current and previous level, locking and the
// unlocked-first order. The content and settings must be the ones the lists were
// made from; the result is what ComputeCategoryLists would give now, without
// copying or sorting any level.
void RefreshCategoryLists(CategoryLists& lists, const GameSettings& settings, const SavedStateLookup& savedState);

}  // namespace quiz
