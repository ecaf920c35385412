/*
 * Turns content categories and saved records into the lists the menus show, by two routes that
 * must give the same result. ComputeCategoryLists copies and numbers the content, sets progress,
 * then groups, locks and orders it; RefreshCategoryLists redoes the progress, locking and ordering
 * on lists that already exist. Both use SetProgress and the same locking helpers, so a change to
 * one route usually needs its counterpart in the other. Locking reads isComplete and sortingIndex,
 * so numbering and progress have to come first, and moving unlocked items to the front comes after
 * it.
 */
#include "core/category_progress.h"
#include "core/game_settings.h"

#include <algorithm>

namespace quiz {

namespace {

// Current and previous level and completion from the saved current level: the
// levels are numbered 1..n in order, and those below the saved level are done.
// A category inside a group names the group in its placeholder levels as well.
void SetProgress(Category& c, const std::string* group) {
    const std::int32_t saved = c.savedData.currentLevel;
    const auto n = static_cast<std::int32_t>(c.Levels.size());
    // For a shared list, completion is a threshold in the rule rather than a flag written into
    // each level, so the content's levels stay untouched.
    if (LevelList::Derived* d = c.Levels.derived()) d->completedBelow = saved;
    Level none;
    if (group) none.parents.push_back(*group);
    const std::int32_t open = std::max(saved, 1);  // the first level not done
    // With 10 levels and saved level 4, the current level is Levels[3] and the previous one
    // Levels[2]. With saved level 11, every level is done: the current level is the placeholder
    // and the previous one is Levels[9].
    c.currentLevel = open <= n ? c.Levels[static_cast<std::size_t>(open - 1)] : none;
    const std::int32_t done = std::min(saved - 1, n);  // the last level done
    // Saved level 1 or lower gives done < 1, so there is no previous level and the placeholder is
    // used.
    c.previousLevel = done >= 1 ? c.Levels[static_cast<std::size_t>(done - 1)] : none;
    // A category without levels counts as complete, because open is at least 1.
    c.isComplete = open > n;
}

// PrepareCategory on a category that is already a copy of the content: its
// levels stay the content's, shared, under the rule that prepares them.
void PrepareInPlace(Category& c, int position, LevelInfo saved, std::int32_t defaultWinReward) {
    // The index is 1-based, so comparing it with a setting such as unlockedAtStart = 2 opens
    // exactly the first two.
    c.sortingIndex = position + 1;
    c.savedData = std::move(saved);
    LevelList::Derived rule;
    rule.parents = {c.folderName};
    rule.defaultReward = defaultWinReward;
    // Unless the category mixes types, the rule is told to force the category's own game type on
    // its levels.
    rule.forceGameType = !c.useMixedTypes;
    rule.gameType = c.gameType;
    rule.forceNoImage = c.forceNoImage;
    const std::vector<Level>* stored = c.Levels.stored();
    auto byIndex = [](const Level& a, const Level& b) { return a.index < b.index; };
    // Content levels nearly always come in order; others are put in order once, in a list of their own.
    if (stored && !std::is_sorted(stored->begin(), stored->end(), byIndex)) {
        std::vector<Level> sorted = *stored;
        std::stable_sort(sorted.begin(), sorted.end(), byIndex);
        c.Levels.Share(LevelList(std::move(sorted)), std::move(rule));
    } else {
        // Share changes c.Levels itself, so it gets a separate LevelList as its source instead of
        // the object being changed.
        const LevelList plain = c.Levels;
        c.Levels.Share(plain, std::move(rule));
    }
    // Has to follow Share: it writes the threshold into the rule just installed and picks the two
    // levels out of the finished list.
    SetProgress(c, nullptr);
}

}  // namespace

Category PrepareCategory(const Category& content, int position, LevelInfo saved, std::int32_t defaultWinReward) {
    Category c = content;
    PrepareInPlace(c, position, std::move(saved), defaultWinReward);
    return c;
}

std::vector<Category> GetCategoriesWithLockingState(std::vector<Category> categories, bool shouldLock,
                                                    std::int32_t unlockedAtStart,
                                                    std::int32_t mustBeAvailableAtLeast) {
    // With locking off everything is open, whatever the saved records say.
    if (!shouldLock) {
        for (auto& c : categories) c.isUnlocked = true;
        return categories;
    }
    int open = 0;
    int locked = 0;
    for (auto& c : categories) {
        // A category is open by its position or because it has a saved record, so progress already
        // made is not locked away when the settings or the order change.
        c.isUnlocked = c.sortingIndex <= unlockedAtStart || !c.savedData.isNewRecord;
        // Completed categories don't count as available: the minimum is about categories that
        // still have something to play.
        if (c.isUnlocked && !c.isComplete) ++open;
        if (!c.isUnlocked) ++locked;
    }
    if (open >= mustBeAvailableAtLeast || locked == 0) return categories;
    // Tops up in list order. With five unplayed categories, unlockedAtStart 2 and a minimum of 3,
    // two are open, toUnlock is 1 and the third one opens. The list must therefore arrive in
    // sorting order.
    int toUnlock = mustBeAvailableAtLeast - open;
    for (auto& c : categories) {
        if (toUnlock <= 0) break;
        if (!c.isUnlocked) {
            c.isUnlocked = true;
            --toUnlock;
        }
    }
    return categories;
}

namespace {

template <class T>
std::vector<T> SortedBySortingIndex(std::vector<T> items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const T& a, const T& b) { return a.sortingIndex < b.sortingIndex; });
    return items;
}

// The partition is stable: items 1 open, 2 locked, 3 open become 1, 3, 2, and each half keeps its
// sorting order.
template <class T>
void UnlockedFirst(std::vector<T>& items) {
    std::stable_partition(items.begin(), items.end(), [](const T& x) { return x.isUnlocked; });
}

// The same scheme as for categories, one level up: a group is open by its position or as soon as
// one of its categories has a saved record. It needs isComplete set and the groups in sorting
// order, because the top-up opens the first locked ones it meets.
void LockSubCategories(std::vector<SubCategory>& groups, const GameSettings& settings) {
    int open = 0;
    int locked = 0;
    for (auto& g : groups) {
        g.isUnlocked = g.sortingIndex <= settings.unlockedSubCategoriesAtStart ||
                       std::any_of(g.categories.begin(), g.categories.end(),
                                   [](const Category& c) { return !c.savedData.isNewRecord; });
        if (g.isUnlocked && !g.isComplete) ++open;
        if (!g.isUnlocked) ++locked;
    }
    if (locked > 0 && open < settings.subCategoriesMustBeAvailableAtLeast) {
        int toUnlock = settings.subCategoriesMustBeAvailableAtLeast - open;
        for (auto& g : groups) {
            if (toUnlock <= 0) break;
            if (!g.isUnlocked) {
                g.isUnlocked = true;
                --toUnlock;
            }
        }
    }
}

// The progress part of PrepareCategory on an already prepared category.
void RefreshProgress(Category& c, const SavedStateLookup& savedState, const std::string* group = nullptr) {
    c.savedData = savedState(c.folderName);
    if (!c.Levels.derived()) {
        // Levels of its own (not made by the computation): completion is written into them.
        for (Level& l : c.Levels.Edit()) l.isComplete = l.index < c.savedData.currentLevel;
    }
    SetProgress(c, group);
}

// One group's members, as ComputeCategoryLists leaves them.
void RefreshMembers(std::vector<Category>& members, const std::string& group, const GameSettings& settings,
                    const SavedStateLookup& savedState) {
    // Undoes the unlocked-first order of the last pass. Without it the top-up would open
    // categories in the shown order and could choose others than ComputeCategoryLists does.
    std::stable_sort(members.begin(), members.end(),
                     [](const Category& a, const Category& b) { return a.sortingIndex < b.sortingIndex; });
    for (auto& c : members) RefreshProgress(c, savedState, &group);
    members = GetCategoriesWithLockingState(std::move(members), settings.enableLevelLocking, settings.unlockedAtStart,
                                            settings.mustBeAvailableAtLeast);
    UnlockedFirst(members);
}

}  // namespace

void RefreshCategoryLists(CategoryLists& lists, const GameSettings& settings, const SavedStateLookup& savedState) {
    if (!lists.subCategories) {
        // No sort is needed without groups: the locking pass changes flags, not positions, so this
        // list is still in sorting order.
        for (auto& c : lists.categories) RefreshProgress(c, savedState);
        lists.categories = GetCategoriesWithLockingState(std::move(lists.categories), settings.enableLevelLocking,
                                                         settings.unlockedAtStart, settings.mustBeAvailableAtLeast);
        return;
    }
    auto& groups = *lists.subCategories;
    // The groups were left unlocked-first, while the flat list was joined in sorting order; the
    // runs below only match their groups after this sort.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const SubCategory& a, const SubCategory& b) { return a.sortingIndex < b.sortingIndex; });
    // The flat list holds each group's members in a run of its own, in group order.
    std::size_t at = 0;
    for (auto& g : groups) {
        RefreshMembers(g.categories, g.name, settings, savedState);
        g.isComplete = std::all_of(g.categories.begin(), g.categories.end(), [](const Category& c) { return c.isComplete; });
        g.isUnlocked = !settings.enableSubcategoryLocking;
        const std::size_t end = std::min(lists.categories.size(), at + g.categories.size());
        // The flat list holds copies of the group members, so they need the same refresh. The run
        // is moved out, refreshed and moved back; RefreshMembers may reorder it but keeps its
        // size, so it fits its old place.
        std::vector<Category> run(std::make_move_iterator(lists.categories.begin() + static_cast<std::ptrdiff_t>(at)),
                                  std::make_move_iterator(lists.categories.begin() + static_cast<std::ptrdiff_t>(end)));
        RefreshMembers(run, g.name, settings, savedState);
        std::move(run.begin(), run.end(), lists.categories.begin() + static_cast<std::ptrdiff_t>(at));
        at = end;
    }
    if (settings.enableSubcategoryLocking) LockSubCategories(groups, settings);
    UnlockedFirst(groups);
}

CategoryLists ComputeCategoryLists(const std::vector<Category>& tasksData, const std::vector<SubCategory>& subCategories,
                                   const GameSettings& settings, const SavedStateLookup& savedState) {
    // The content is copied once, in sorting order; everything else works on that copy.
    std::vector<std::size_t> order(tasksData.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorts indices instead of categories, so the content stays in place and equal indices keep
    // their content order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return tasksData[a].sortingIndex < tasksData[b].sortingIndex;
    });
    std::vector<Category> prepared;
    prepared.reserve(tasksData.size());
    for (std::size_t p = 0; p < order.size(); ++p) {
        prepared.push_back(tasksData[order[p]]);
        Category& c = prepared.back();
        // The position in sorted order becomes the new index, so gaps or repeats in the content's
        // numbering disappear: 10, 20, 20 becomes 1, 2, 3.
        PrepareInPlace(c, static_cast<int>(p), savedState(c.folderName), settings.defaultWinReward);
    }

    CategoryLists out;
    if (!settings.enableSubcategories) {
        out.categories = GetCategoriesWithLockingState(std::move(prepared), settings.enableLevelLocking,
                                                       settings.unlockedAtStart, settings.mustBeAvailableAtLeast);
        return out;
    }

    std::vector<SubCategory> groups = SortedBySortingIndex(subCategories);
    // Which prepared category each member name stands for (the first of that name),
    // and how many members still name it, so its last use can take it instead of a copy.
    std::vector<std::vector<std::size_t>> memberOf(groups.size());
    std::vector<int> usesLeft(prepared.size(), 0);
    for (std::size_t s = 0; s < groups.size(); ++s) {
        for (const auto& memberName : groups[s].subcategories) {
            auto it = std::find_if(prepared.begin(), prepared.end(),
                                   [&](const Category& c) { return c.folderName == memberName; });
            // Names without a category are skipped. In the other direction, a category that no
            // group names ends up in neither list.
            if (it == prepared.end()) continue;
            const auto k = static_cast<std::size_t>(it - prepared.begin());
            memberOf[s].push_back(k);
            ++usesLeft[k];
        }
    }
    for (std::size_t s = 0; s < groups.size(); ++s) {
        SubCategory& g = groups[s];
        g.sortingIndex = static_cast<std::int32_t>(s) + 1;
        std::vector<Category> members;
        members.reserve(memberOf[s].size());
        for (std::size_t k : memberOf[s]) {
            // A category named by two groups has a count of 2: the first group gets a copy and the
            // second takes the original. A moved-from entry is not read again, because its count
            // has reached 0.
            if (--usesLeft[k] == 0) {
                members.push_back(std::move(prepared[k]));
            } else {
                members.push_back(prepared[k]);
            }
        }
        members = SortedBySortingIndex(std::move(members));
        for (std::size_t m = 0; m < members.size(); ++m) {
            // Members are numbered again from 1 within their group, so unlockedAtStart and the
            // minimum apply to each group by itself: overall indices 3, 7, 9 become 1, 2, 3.
            members[m].sortingIndex = static_cast<std::int32_t>(m) + 1;
            members[m].parents.push_back(g.name);
            members[m].parentsLocalizedNames.push_back(g.localizedTitle);
        }
        members = GetCategoriesWithLockingState(std::move(members), settings.enableLevelLocking,
                                                settings.unlockedAtStart, settings.mustBeAvailableAtLeast);
        g.isComplete = std::all_of(members.begin(), members.end(), [](const Category& c) { return c.isComplete; });
        g.isUnlocked = !settings.enableSubcategoryLocking;
        for (auto& c : members) {
            // Puts the group in front of the folder name, giving the path group, category.
            // currentLevel and previousLevel are copies made before the group was known, so
            // changing the rule alone would not reach them.
            if (LevelList::Derived* d = c.Levels.derived()) d->parents.insert(d->parents.begin(), g.name);
            c.currentLevel.parents.insert(c.currentLevel.parents.begin(), g.name);
            c.previousLevel.parents.insert(c.previousLevel.parents.begin(), g.name);
        }
        UnlockedFirst(members);
        g.categories = std::move(members);
    }

    if (settings.enableSubcategoryLocking) LockSubCategories(groups, settings);

    std::size_t total = 0;
    for (const auto& g : groups) total += g.categories.size();
    out.categories.reserve(total);
    // Joined before the groups are moved unlocked-first: RefreshCategoryLists finds each group's
    // run by walking the groups in sorting order.
    for (const auto& g : groups) {
        out.categories.insert(out.categories.end(), g.categories.begin(), g.categories.end());
    }
    UnlockedFirst(groups);
    out.subCategories = std::move(groups);
    return out;
}

}  // namespace quiz
