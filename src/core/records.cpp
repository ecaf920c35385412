#include "core/records.h"

#include <algorithm>
#include <functional>
#include <set>

namespace quiz {

const char* ToString(ThemeColorEnum key) {
    switch (key) {
        case ThemeColorEnum::Primary: return "Primary";
        case ThemeColorEnum::Secondary: return "Secondary";
        case ThemeColorEnum::DarkText: return "DarkText";
        case ThemeColorEnum::Neutral: return "Neutral";
        case ThemeColorEnum::LightText: return "LightText";
        case ThemeColorEnum::Normal: return "Normal";
        case ThemeColorEnum::Positive: return "Positive";
        case ThemeColorEnum::Light: return "Light";
        case ThemeColorEnum::Negative: return "Negative";
        case ThemeColorEnum::Decorative: return "Decorative";
        case ThemeColorEnum::LetterButtonText: return "LetterButtonText";
    }
    return "Unknown";
}

const char* ToString(Hint hint) {
    switch (hint) {
        case Hint::one_letter: return "one_letter";
        case Hint::excess: return "excess";
        case Hint::complete: return "complete";
        case Hint::pixelate: return "pixelate";
        case Hint::plank: return "plank";
        case Hint::erasure: return "erasure";
        case Hint::one_option: return "one_option";
        case Hint::two_options: return "two_options";
        case Hint::chance: return "chance";
        case Hint::bet: return "bet";
    }
    return "Unknown";
}

const char* ToString(GameMode mode) {
    switch (mode) {
        case GameMode::Default: return "Default";
        case GameMode::Pixel: return "Pixel";
        case GameMode::Erasure: return "Erasure";
        case GameMode::Planks: return "Planks";
        case GameMode::FourImages: return "FourImages";
    }
    return "Unknown";
}

Level::Level(std::int32_t placeholderIndex) : index(placeholderIndex), rightAnswer("?") {}

void Level::OnAfterDeserialize() {
    if (number != 0 && index == 0) index = number;
    if (cost != 0 && reward == 0) reward = cost;
}

void LevelInfo::ResetHints() {
    openedPictures = 0;
    levelBet = 0;
    lettersOppened = 0;
    chanseUsed = false;
    isLettersRemoved = false;
    disclosedAnswers.clear();
    openedPlanks.clear();
    maskPath.clear();
}

Category::Category(const std::string& placeholderName, std::int32_t levelCount, std::int32_t index)
    : name(placeholderName), folderName(placeholderName), localizedName(placeholderName), sortingIndex(index) {
    Levels.reserve(static_cast<std::size_t>(std::max(levelCount, 0)));
    for (std::int32_t i = 1; i <= levelCount; ++i) Levels.emplace_back(i);
}

std::int32_t Category::CompletedLength() const {
    return static_cast<std::int32_t>(
        std::count_if(Levels.begin(), Levels.end(), [](const Level& l) { return l.isComplete; }));
}

bool Category::HasNoImage() const {
    if (forceNoImage) return true;
    return std::all_of(Levels.begin(), Levels.end(), [](const Level& l) { return l.noImage; });
}

void Category::OnAfterDeserialize() {
    if (orderNumber != 0 && sortingIndex == 0) sortingIndex = orderNumber;
    // Strings carry no null here: an empty key counts as absent.
    if (!name.empty() && folderName.empty()) folderName = name;
}

SubCategory::SubCategory(std::int32_t index, const std::string& groupName, std::vector<std::string> memberNames)
    : name(groupName), localizedTitle(groupName), subcategories(std::move(memberNames)), sortingIndex(index) {}

std::int32_t SubCategory::CompletedLength() const {
    return static_cast<std::int32_t>(
        std::count_if(categories.begin(), categories.end(), [](const Category& c) { return c.isComplete; }));
}

std::vector<const ICategory*> SubCategory::Children() const {
    std::vector<const ICategory*> out;
    out.reserve(categories.size());
    for (const auto& c : categories) out.push_back(&c);
    return out;
}

void SubCategory::OnAfterDeserialize() {
    if (name.empty()) name = iconName;
}

bool DataToSave::Equals(const DataToSave& other) const {
    for (const auto& mine : levelsInfo) {
        for (const auto& theirs : other.levelsInfo) {
            if (mine.directoryName == theirs.directoryName && mine.currentLevel < theirs.currentLevel) return false;
        }
    }
    std::set<std::string> mineNames;
    for (const auto& e : levelsInfo) mineNames.insert(e.directoryName);
    for (const auto& e : other.levelsInfo) {
        if (!mineNames.count(e.directoryName)) return false;
    }
    return true;
}

std::size_t DataToSave::GetHashCode() const {
    const std::size_t a = std::hash<std::int32_t>{}(coinsCount);
    const std::size_t b = std::hash<const void*>{}(static_cast<const void*>(&levelsInfo));
    return a ^ (b + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
}

}  // namespace quiz
