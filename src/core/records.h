#pragma once
// Content and progress records shared by the whole game. They are value types:
// a changed copy has to be written back to where it came from to take effect.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace quiz {

enum class GameMode : std::int32_t { Default = 0, Pixel = 1, Erasure = 2, Planks = 3, FourImages = 4 };
enum class AnswerType : std::int32_t { Letters = 0, Variants = 1 };
enum class Hint : std::int32_t {
    one_letter = 0,
    excess = 1,
    complete = 2,
    pixelate = 3,
    plank = 4,
    erasure = 5,
    one_option = 6,
    two_options = 7,
    chance = 8,
    bet = 9,
};
enum class ThemeColorEnum : std::int32_t {
    Primary = 0,
    Secondary = 1,
    DarkText = 2,
    Neutral = 3,
    LightText = 4,
    Normal = 5,
    Positive = 6,
    Light = 7,
    Negative = 8,
    Decorative = 9,
    LetterButtonText = 10,
};
enum class Direction : std::int32_t { up = 0, down = 1 };
enum class TextShift : std::int32_t { center = 0, left = 1, right = 2 };
enum class ProcessingState : std::int32_t { initial = 0, pending = 1, complete = 2, failed = 3 };

const char* ToString(ThemeColorEnum key);
const char* ToString(Hint hint);
const char* ToString(GameMode mode);

// The engine's colour with a field list, so records can hold it; written as
// {"r","g","b","a"} floats 0..1.
struct Color : engine::Color {
    using engine::Color::Color;
    constexpr Color() = default;
    constexpr Color(const engine::Color& c) : engine::Color(c) {}
    bool operator==(const Color&) const = default;
    template <class F>
    void Describe(F& f) {
        f("r", r);
        f("g", g);
        f("b", b);
        f("a", a);
    }
};

class IResource {
public:
    IResource() = default;
    IResource(const IResource&) = default;
    IResource& operator=(const IResource&) = default;
    virtual ~IResource() = default;
    // Interfaces carry no state; lets the records default their comparisons.
    bool operator==(const IResource&) const = default;
    virtual std::vector<std::string> Parents() const = 0;
    virtual std::string Name() const = 0;
    virtual quiz::GameMode GameType() const = 0;
};

class ICategory : public IResource {
public:
    virtual std::int32_t Length() const = 0;
    virtual std::int32_t CompletedLength() const = 0;
    virtual std::string LocalizedName() const = 0;
    virtual bool IsComplete() const = 0;
    virtual bool IsUnlocked() const = 0;
    virtual std::vector<const ICategory*> Children() const = 0;
};

struct Level : IResource {
    std::int32_t index = 0;
    quiz::GameMode gameType = quiz::GameMode::Default;
    std::string rightAnswer;
    bool noImage = false;
    std::int32_t cost = 0;
    std::int32_t reward = 0;
    std::string imageText;
    std::vector<std::string> wrongAnswers;
    std::string imageDescription;
    std::int32_t number = 0;
    // Derived by the category computation; never part of the content.
    bool isComplete = false;
    std::vector<std::string> parents;

    Level() = default;
    // Placeholder level shown before real content exists.
    explicit Level(std::int32_t placeholderIndex);
    bool operator==(const Level&) const = default;

    std::vector<std::string> Parents() const override { return parents; }
    std::string Name() const override { return std::to_string(index); }
    quiz::GameMode GameType() const override { return gameType; }
    quiz::AnswerType AnswerType() const {
        return wrongAnswers.size() > 2 ? quiz::AnswerType::Variants : quiz::AnswerType::Letters;
    }
    void OnAfterDeserialize();

    template <class F>
    void Describe(F& f) {
        f("index", index);
        f("gameType", gameType);
        f("rightAnswer", rightAnswer);
        f("noImage", noImage);
        f("cost", cost);
        f("reward", reward);
        f("imageText", imageText);
        f("wrongAnswers", wrongAnswers);
        f("imageDescription", imageDescription);
        f("number", number);
    }
};

// The levels of a category. A category as the menus show it shares its levels
// with the content it was made from and derives the rest when a level is read:
// numbering, parents, the default reward, a forced game type or picture, and
// completion. Making the lists therefore copies no level. Reading gives prepared
// copies (by value, so an assignment to one does not compile); Edit() gives the
// levels to change, copying them first when they are shared.
class LevelList {
public:
    using Serialized = std::vector<Level>;
    // How a shown category's levels follow from the content's.
    struct Derived {
        std::vector<std::string> parents;  // put before each level's own (group, category)
        std::int32_t defaultReward = 0;    // for levels that carry none
        bool forceGameType = false;
        quiz::GameMode gameType = quiz::GameMode::Default;
        bool forceNoImage = false;
        std::int32_t completedBelow = 0;  // levels numbered lower are complete
        bool operator==(const Derived&) const = default;
    };

    class const_iterator {
    public:
        using iterator_concept = std::random_access_iterator_tag;
        using iterator_category = std::input_iterator_tag;
        using value_type = Level;
        using difference_type = std::ptrdiff_t;
        using reference = const Level;
        const_iterator() = default;
        const_iterator(const LevelList* list, std::size_t i) : list_(list), i_(i) {}
        const Level operator*() const { return (*list_)[i_]; }
        const Level operator[](difference_type n) const { return (*list_)[i_ + static_cast<std::size_t>(n)]; }
        const_iterator& operator++() { return ++i_, *this; }
        const_iterator operator++(int) { auto t = *this; ++i_; return t; }
        const_iterator& operator--() { return --i_, *this; }
        const_iterator operator--(int) { auto t = *this; --i_; return t; }
        const_iterator& operator+=(difference_type n) { return i_ += static_cast<std::size_t>(n), *this; }
        const_iterator& operator-=(difference_type n) { return i_ -= static_cast<std::size_t>(n), *this; }
        friend const_iterator operator+(const_iterator a, difference_type n) { return a += n; }
        friend const_iterator operator+(difference_type n, const_iterator a) { return a += n; }
        friend const_iterator operator-(const_iterator a, difference_type n) { return a -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return static_cast<difference_type>(a.i_) - static_cast<difference_type>(b.i_);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.i_ == b.i_; }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.i_ <=> b.i_; }

    private:
        const LevelList* list_ = nullptr;
        std::size_t i_ = 0;
    };

    LevelList() = default;
    LevelList(std::vector<Level> levels);  // NOLINT: a plain list of levels converts
    LevelList& operator=(std::vector<Level> levels);

    std::size_t size() const { return levels_ ? levels_->size() : 0; }
    bool empty() const { return size() == 0; }
    const Level operator[](std::size_t i) const;
    const Level at(std::size_t i) const;
    const Level front() const { return (*this)[0]; }
    const Level back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }
    // Every level as read, in one vector.
    std::vector<Level> ToVector() const;

    std::int32_t CompletedCount() const;
    bool AllWithoutImage() const;

    // The levels to change: the derived values are written into them, and a
    // shared list is copied first.
    std::vector<Level>& Edit();
    void push_back(Level l) { Edit().push_back(std::move(l)); }
    template <class... A>
    Level& emplace_back(A&&... a) {
        return Edit().emplace_back(std::forward<A>(a)...);
    }
    void resize(std::size_t n) { Edit().resize(n); }
    void reserve(std::size_t n) { Edit().reserve(n); }
    void clear() { Edit().clear(); }

    // For the category computation: the levels as stored (before any rule), and
    // sharing another list's stored levels under a rule of this list's own.
    const std::vector<Level>* stored() const { return levels_.get(); }
    void Share(const LevelList& plain, Derived rule);
    const Derived* derived() const { return derived_ ? &*derived_ : nullptr; }
    Derived* derived() { return derived_ ? &*derived_ : nullptr; }

    Serialized ToSerialized() const { return ToVector(); }
    void FromSerialized(Serialized levels) { *this = std::move(levels); }

    bool operator==(const LevelList& o) const;

private:
    std::shared_ptr<std::vector<Level>> levels_;  // written only while no other list holds it
    std::optional<Derived> derived_;
};

struct FailedLevel {
    std::int32_t orderNumber = 0;
    std::int32_t coins = 0;
    FailedLevel() = default;
    FailedLevel(std::int32_t number, std::int32_t coinsResult) : orderNumber(number), coins(coinsResult) {}
    bool operator==(const FailedLevel&) const = default;
    template <class F>
    void Describe(F& f) {
        f("orderNumber", orderNumber);
        f("coins", coins);
    }
};

struct LevelInfo {
    std::string directoryName;
    std::int32_t currentLevel = 0;
    std::int32_t lettersOppened = 0;
    bool isLettersRemoved = false;
    std::int32_t openedPictures = 0;
    std::vector<std::int32_t> openedPlanks;
    std::string maskPath;
    std::vector<std::string> disclosedAnswers;
    bool chanseUsed = false;
    // Never written: every entry read back from the file has false here.
    bool isNewRecord = false;
    std::int32_t levelBet = 0;
    std::vector<FailedLevel> failedLevels;

    std::vector<std::string>& DisclosedAnswers() { return disclosedAnswers; }
    void SetDisclosedAnswers(std::vector<std::string> v) { disclosedAnswers = std::move(v); }
    // Clears what the hints did to the current level; progress stays.
    void ResetHints();

    bool operator==(const LevelInfo&) const = default;

    template <class F>
    void Describe(F& f) {
        f("directoryName", directoryName);
        f("currentLevel", currentLevel);
        f("lettersOppened", lettersOppened);
        f("isLettersRemoved", isLettersRemoved);
        f("openedPictures", openedPictures);
        f("openedPlanks", openedPlanks);
        f("maskPath", maskPath);
        f("disclosedAnswers", disclosedAnswers);
        f("chanseUsed", chanseUsed);
        f("levelBet", levelBet);
        f("failedLevels", failedLevels);
    }
};

struct Category : ICategory {
    std::string name;
    std::string folderName;
    std::string localizedName;
    quiz::GameMode gameType = quiz::GameMode::Default;
    bool useMixedTypes = false;
    std::int32_t sortingIndex = 0;
    bool forceNoImage = false;
    std::int32_t orderNumber = 0;
    LevelList Levels;
    // Derived by the category computation; never serialized.
    LevelInfo savedData;
    bool isUnlocked = false;
    bool isComplete = false;
    Level currentLevel;
    Level previousLevel;
    std::vector<std::string> parents;
    std::vector<std::string> parentsLocalizedNames;

    Category() = default;
    // Placeholder category with `levelCount` placeholder levels.
    Category(const std::string& placeholderName, std::int32_t levelCount, std::int32_t index);
    bool operator==(const Category&) const = default;

    std::string Name() const override { return folderName; }
    void SetName(std::string v) { folderName = std::move(v); }
    const LevelList& LVLs() const { return Levels; }
    void SetLVLs(std::vector<Level> v) { Levels = std::move(v); }
    std::vector<std::string> Parents() const override { return parents; }
    void SetParents(std::vector<std::string> v) { parents = std::move(v); }
    const std::vector<std::string>& ParentsLocalizedNames() const { return parentsLocalizedNames; }
    void SetParentsLocalizedNames(std::vector<std::string> v) { parentsLocalizedNames = std::move(v); }
    quiz::GameMode GameType() const override { return gameType; }
    std::string LocalizedName() const override { return localizedName; }
    bool IsComplete() const override { return isComplete; }
    bool IsUnlocked() const override { return isUnlocked; }
    std::int32_t Length() const override { return static_cast<std::int32_t>(Levels.size()); }
    std::int32_t CompletedLength() const override;
    bool HasNoImage() const;
    std::vector<const ICategory*> Children() const override { return {}; }
    void OnAfterDeserialize();

    template <class F>
    void Describe(F& f) {
        f("name", name);
        f("folderName", folderName);
        f("localizedName", localizedName);
        f("gameType", gameType);
        f("useMixedTypes", useMixedTypes);
        f("sortingIndex", sortingIndex);
        f("forceNoImage", forceNoImage);
        f("orderNumber", orderNumber);
        f("Levels", Levels);
    }
};

struct SubCategory : ICategory {
    std::string iconName;
    std::string name;
    std::string localizedTitle;
    std::vector<std::string> subcategories;
    std::int32_t sortingIndex = 0;
    // Derived by the category computation; never serialized.
    std::vector<Category> categories;
    bool isUnlocked = false;
    bool isComplete = false;

    SubCategory() = default;
    SubCategory(std::int32_t index, const std::string& groupName, std::vector<std::string> memberNames);
    bool operator==(const SubCategory&) const = default;

    const std::vector<Category>& Categories() const { return categories; }
    void SetCategories(std::vector<Category> v) { categories = std::move(v); }
    std::string Name() const override { return name; }
    void SetName(std::string v) { name = std::move(v); }
    std::string LocalizedName() const override { return localizedTitle; }
    bool IsComplete() const override { return isComplete; }
    bool IsUnlocked() const override { return isUnlocked; }
    std::int32_t Length() const override { return static_cast<std::int32_t>(categories.size()); }
    std::int32_t CompletedLength() const override;
    std::vector<const ICategory*> Children() const override;
    std::vector<std::string> Parents() const override { return {}; }
    quiz::GameMode GameType() const override { return quiz::GameMode::Default; }
    // Content may leave the key out and only name the icon.
    void OnAfterDeserialize();

    template <class F>
    void Describe(F& f) {
        f("iconName", iconName);
        f("name", name);
        f("localizedTitle", localizedTitle);
        f("subcategories", subcategories);
        f("sortingIndex", sortingIndex);
    }
};

struct DataToSave {
    std::int32_t coinsCount = 0;
    bool ads = false;
    std::vector<LevelInfo> levelsInfo;

    DataToSave() = default;
    explicit DataToSave(std::int32_t coins) : coinsCount(coins), ads(true) {}

    // True when this record is at least as far as `other` in every category
    // `other` knows; coins and the ads flag take no part.
    bool Equals(const DataToSave& other) const;
    std::size_t GetHashCode() const;
    bool operator==(const DataToSave&) const = default;

    template <class F>
    void Describe(F& f) {
        f("coinsCount", coinsCount);
        f("ads", ads);
        f("levelsInfo", levelsInfo);
    }
};

struct ThemeColor {
    ThemeColorEnum key = ThemeColorEnum::Primary;
    quiz::Color color;
    bool operator==(const ThemeColor&) const = default;
    template <class F>
    void Describe(F& f) {
        f("key", key);
        f("color", color);
    }
};

struct EducationParameters {
    float shift = 0;
    float delay = 0;
    quiz::Direction direction = quiz::Direction::up;
    quiz::TextShift textShift = quiz::TextShift::center;
    std::int32_t overrideSorting = 0;
    std::int32_t extend = 0;

    EducationParameters() = default;
    EducationParameters(float s, float d, quiz::Direction dir, quiz::TextShift ts, std::int32_t sorting = 0,
                        std::int32_t ext = 0)
        : shift(s), delay(d), direction(dir), textShift(ts), overrideSorting(sorting), extend(ext) {}
    template <class F>
    void Describe(F& f) {
        f("shift", shift);
        f("delay", delay);
        f("direction", direction);
        f("textShift", textShift);
        f("overrideSorting", overrideSorting);
        f("extend", extend);
    }
};

// Thrown by the resource loaders when a fetched or cached file is not a picture.
class ReadingFileException : public std::runtime_error {
public:
    ReadingFileException() : std::runtime_error("Reading File Error") {}
    explicit ReadingFileException(const std::string& message) : std::runtime_error(message) {}
};

class FileNotExistEsception : public std::runtime_error {
public:
    FileNotExistEsception() : std::runtime_error("File Not Exist") {}
    explicit FileNotExistEsception(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace quiz
