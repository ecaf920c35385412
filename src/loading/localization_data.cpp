#include "loading/localization_data.h"

#include "engine/json/record.h"

namespace quiz {

void LocalizationData::OnAfterDeserialize() {
    std::vector<SubCategory> rebuilt;
    rebuilt.reserve(subCategories.size());
    for (SubCategory s : subCategories) {
        if (!s.iconName.empty() && s.name.empty()) s.name = s.iconName;
        rebuilt.push_back(std::move(s));
    }
    subCategories = std::move(rebuilt);
}

std::vector<std::string> LocalizationData::DefaultRandomLetters() {
    std::vector<std::string> letters;
    for (char c : std::string_view("ybkwtrjvucqizxlp")) letters.emplace_back(1, c);
    return letters;
}

engine::Result<LocalizationData> LocalizationData::FromJson(std::string_view text) {
    // A member missing from the file reads as empty, not as the starting content
    // of a new asset: a language without texts must not show English ones.
    LocalizationData data;
    data.gameItems.clear();
    data.randomLetters.clear();
    auto status = engine::json::FromJsonInto(text, data);
    if (!status) return engine::Result<LocalizationData>::Fail(status.error());
    return engine::Result<LocalizationData>::Ok(std::move(data));
}

}  // namespace quiz
