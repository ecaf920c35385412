/*
 * Implements the behaviour behind the content and progress records: enum names, fix-ups after
 * loading, hint resets, completion counts and comparison of saves. Its core is LevelList, which
 * holds a shared vector of stored levels plus an optional rule. Reads apply the rule to a copy of
 * a level, while Edit writes the rule's results into a vector of its own and then drops the rule.
 */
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
    // Reached by a number cast to the enum that matches no enumerator.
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

// Carries the values of number and cost over to index and reward. Zero counts as absent, so a
// non-zero index or reward wins over them.
void Level::OnAfterDeserialize() {
    if (number != 0 && index == 0) index = number;
    if (cost != 0 && reward == 0) reward = cost;
}

// directoryName, currentLevel and failedLevels are left alone. Only the path of the mask is
// forgotten here; no file is touched.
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

LevelList::LevelList(std::vector<Level> levels) : levels_(std::make_shared<std::vector<Level>>(std::move(levels))) {}

LevelList& LevelList::operator=(std::vector<Level> levels) {
    levels_ = std::make_shared<std::vector<Level>>(std::move(levels));
    // The old rule belonged to the replaced levels; kept, it would renumber the new ones and add
    // its parents to them.
    derived_.reset();
    return *this;
}

// The caller must keep i below size(); at() is the checked form. Without a rule the stored level
// comes back unchanged.
const Level LevelList::operator[](std::size_t i) const {
    Level l = (*levels_)[i];
    if (!derived_) return l;
    const Derived& d = *derived_;
    l.index = static_cast<std::int32_t>(i) + 1;
    // The rule's parents go in front of the level's own, so the outermost group stays first.
    if (!d.parents.empty()) l.parents.insert(l.parents.begin(), d.parents.begin(), d.parents.end());
    if (l.reward == 0) l.reward = d.defaultReward;
    if (d.forceGameType) l.gameType = d.gameType;
    l.noImage = d.forceNoImage || l.noImage;
    // With completedBelow 3, levels 1 and 2 are complete. This uses the position-based index set
    // above, not the stored one.
    l.isComplete = l.index < d.completedBelow;
    return l;
}

const Level LevelList::at(std::size_t i) const {
    if (i >= size()) throw std::out_of_range("LevelList::at: no level " + std::to_string(i));
    return (*this)[i];
}

std::vector<Level> LevelList::ToVector() const {
    std::vector<Level> out;
    out.reserve(size());
    for (std::size_t i = 0; i < size(); ++i) out.push_back((*this)[i]);
    return out;
}

std::int32_t LevelList::CompletedCount() const {
    const auto n = static_cast<std::int32_t>(size());
    // Gives the same count as reading each level, without copying them: completedBelow 3 means 2
    // complete. The clamp turns the default 0, which would give -1, into 0, and caps a value
    // beyond the end at the list size.
    if (derived_) return std::clamp(derived_->completedBelow - 1, 0, n);
    return levels_ ? static_cast<std::int32_t>(std::count_if(levels_->begin(), levels_->end(),
                                                             [](const Level& l) { return l.isComplete; }))
                   : 0;
}

// A list without levels counts as having no images. Stored flags suffice here because a rule can
// add noImage but not remove it.
bool LevelList::AllWithoutImage() const {
    if (derived_ && derived_->forceNoImage) return true;
    return !levels_ || std::all_of(levels_->begin(), levels_->end(), [](const Level& l) { return l.noImage; });
}

std::vector<Level>& LevelList::Edit() {
    // Copying a LevelList copies only the pointer, so writing to a vector with more than one
    // holder would change the other lists too. For the same reason, do not keep the returned
    // reference across a copy of this list.
    if (derived_ || !levels_ || levels_.use_count() > 1) {
        // The new vector is built while the rule still applies. The rule must go afterwards, or
        // the next read would insert the parents a second time.
        levels_ = std::make_shared<std::vector<Level>>(derived_ ? ToVector() : (levels_ ? *levels_ : std::vector<Level>{}));
        derived_.reset();
    }
    return *levels_;  // held by this list alone now
}

void LevelList::Share(const LevelList& plain, Derived rule) {
    // A list holds one rule at most, so a source that has its own is first written out into plain
    // levels. The new rule then works on top: its parents precede those already there, and its
    // default reward fills only rewards still at 0.
    if (plain.derived_) {
        *this = plain.ToVector();
    } else {
        levels_ = plain.levels_;
    }
    derived_ = std::move(rule);
}

bool LevelList::operator==(const LevelList& o) const {
    if (size() != o.size()) return false;
    // Same storage and same rule settle it cheaply. Otherwise levels are compared as read, so a
    // list with a rule equals a plain list holding the same results.
    if (levels_ == o.levels_ && derived_ == o.derived_) return true;
    for (std::size_t i = 0; i < size(); ++i)
        if (!((*this)[i] == o[i])) return false;
    return true;
}

Category::Category(const std::string& placeholderName, std::int32_t levelCount, std::int32_t index)
    : name(placeholderName), folderName(placeholderName), localizedName(placeholderName), sortingIndex(index) {
    std::vector<Level> levels;
    // A negative count would become a huge size when cast and make reserve throw; clamped, it
    // gives a category without levels.
    levels.reserve(static_cast<std::size_t>(std::max(levelCount, 0)));
    for (std::int32_t i = 1; i <= levelCount; ++i) levels.emplace_back(i);
    Levels = std::move(levels);
}

std::int32_t Category::CompletedLength() const { return Levels.CompletedCount(); }

bool Category::HasNoImage() const { return forceNoImage || Levels.AllWithoutImage(); }

// Zero counts as absent for sortingIndex, so orderNumber replaces it. Name() returns folderName,
// which is why that must not stay empty when name is set.
void Category::OnAfterDeserialize() {
    if (orderNumber != 0 && sortingIndex == 0) sortingIndex = orderNumber;
    // Strings carry no null here: an empty key counts as absent.
    if (!name.empty() && folderName.empty()) folderName = name;
}

SubCategory::SubCategory(std::int32_t index, const std::string& groupName, std::vector<std::string> memberNames)
    : name(groupName), localizedTitle(groupName), subcategories(std::move(memberNames)), sortingIndex(index) {}

// Counts finished categories, not levels, to match Length().
std::int32_t SubCategory::CompletedLength() const {
    return static_cast<std::int32_t>(
        std::count_if(categories.begin(), categories.end(), [](const Category& c) { return c.isComplete; }));
}

// The pointers refer into categories and dangle once that vector is replaced or grows.
std::vector<const ICategory*> SubCategory::Children() const {
    std::vector<const ICategory*> out;
    out.reserve(categories.size());
    for (const auto& c : categories) out.push_back(&c);
    return out;
}

void SubCategory::OnAfterDeserialize() {
    if (name.empty()) name = iconName;
}

// Not symmetric: a record at level 5 passes against one at level 4, but not the other way round.
// Categories known only to this record do not matter.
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
