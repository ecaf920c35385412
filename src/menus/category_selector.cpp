/*
 * Makes the nodes of the category tree, each holding its own copy of a category, and builds
 * children on demand one level below their parent.
 */
#include "menus/category_selector.h"

namespace quiz {

CategorySelector::CategorySelector(std::shared_ptr<const ICategory> c, int l) : category(std::move(c)), level(l) {}

const std::vector<CategorySelector>& CategorySelector::childrenSelectors() const {
    if (!childrenMade_ && category) {
        // Set even when no child gets added, so later calls return the cached list without asking
        // the category again.
        childrenMade_ = true;
        for (const ICategory* child : category->Children())
            if (child)
                if (auto copy = CopyCategory(*child)) children_.emplace_back(std::move(copy), level + 1);
    }
    return children_;
}

std::shared_ptr<const ICategory> CopyCategory(const ICategory& category) {
    if (auto* c = dynamic_cast<const Category*>(&category)) return std::make_shared<Category>(*c);
    if (auto* s = dynamic_cast<const SubCategory*>(&category)) return std::make_shared<SubCategory>(*s);
    return nullptr;
}

}  // namespace quiz
