#pragma once
// One node of the category list: a category or a group of them, with its depth.
#include <memory>
#include <vector>

#include "core/records.h"

namespace quiz {

class CategorySelector {
public:
    CategorySelector() = default;
    CategorySelector(std::shared_ptr<const ICategory> category, int level);

    std::shared_ptr<const ICategory> category;
    int level = 0;

    // The selectors of the category's children, one level deeper; made on the first call.
    const std::vector<CategorySelector>& childrenSelectors() const;
    bool HasChildren() const { return category && !category->Children().empty(); }

private:
    mutable std::vector<CategorySelector> children_;
    mutable bool childrenMade_ = false;
};

// A copy of a category or group that the selector can own.
std::shared_ptr<const ICategory> CopyCategory(const ICategory& category);

}  // namespace quiz
