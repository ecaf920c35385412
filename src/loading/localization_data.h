#pragma once
// One language's content asset: categories with their levels, subcategories,
// the interface texts by key and the filler letters of letter questions.
#include <string>
#include <string_view>
#include <vector>

#include "core/localization_item_type.h"
#include "core/records.h"
#include "engine/core/result.h"

namespace quiz {

class LocalizationData {
public:
    std::vector<Category> tasksData;
    std::vector<LocalizationItem> gameItems = StartingLocalizationItems();
    std::vector<SubCategory> subCategories;
    // One letter per entry (content writes them as one-character strings).
    std::vector<std::string> randomLetters = DefaultRandomLetters();

    // Subcategories that only name their icon take it as their key too.
    void OnAfterDeserialize();

    static std::vector<std::string> DefaultRandomLetters();
    static engine::Result<LocalizationData> FromJson(std::string_view text);

    template <class F>
    void Describe(F& f) {
        f("tasksData", tasksData);
        f("gameItems", gameItems);
        f("subCategories", subCategories);
        f("randomLetters", randomLetters);
    }
};

}  // namespace quiz
