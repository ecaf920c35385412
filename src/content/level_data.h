#pragma once
// One generated question and the stored queue of a category's run. The queue is
// kept as compact JSON in the preference store under "QuizGame_Levels_" + key.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quiz {

struct LevelData {
    std::string CorrectAnswer;
    std::vector<std::string> WrongAnswers;
    std::string CorrectCountryImage;
    bool operator==(const LevelData&) const = default;
    template <class F>
    void Describe(F& f) {
        f("CorrectAnswer", CorrectAnswer);
        f("WrongAnswers", WrongAnswers);
        f("CorrectCountryImage", CorrectCountryImage);
    }
};

struct LevelDataListWrapper {
    std::vector<LevelData> Levels;
    std::int32_t CurrentLevelIndex = 0;
    bool operator==(const LevelDataListWrapper&) const = default;
    template <class F>
    void Describe(F& f) {
        f("Levels", Levels);
        f("CurrentLevelIndex", CurrentLevelIndex);
    }
};

// Reads and writes of the stored queues, shared by every controller that keeps one.
class QuestionQueueStore {
public:
    static constexpr const char* kKeyPrefix = "QuizGame_Levels";
    static std::string Key(std::string_view categoryKey);

    static std::string ToText(const LevelDataListWrapper& queue);
    // nullopt when the text is not a queue, or its index points outside it.
    static std::optional<LevelDataListWrapper> FromText(std::string_view text);

    static bool Has(std::string_view categoryKey);
    // Writes the whole queue and saves the preference store to disk at once.
    static void Save(std::string_view categoryKey, const LevelDataListWrapper& queue);
    // Sets the queue in the preference store without committing: the next
    // preference save takes it together with whatever was staged beside it.
    static void Stage(std::string_view categoryKey, const LevelDataListWrapper& queue);
    // The stored run, or nullopt when none is in progress. A damaged value is
    // logged and removed, so the category simply starts a new run.
    static std::optional<LevelDataListWrapper> Load(std::string_view categoryKey);
    // As Load, with an empty queue at index 0 for a category without a run.
    static LevelDataListWrapper LoadOrEmpty(std::string_view categoryKey);
    static void Delete(std::string_view categoryKey);
    // The first name of the queue (right answer, wrong answer or picture) that
    // `known` refuses, or "" when every name is known.
    static std::string FirstUnknownName(const LevelDataListWrapper& queue,
                                        const std::function<bool(const std::string&)>& known);
    // Drops a stored queue that cannot be played, saying why, so the category
    // starts a new run.
    static void Discard(std::string_view categoryKey, const std::string& why);
};

}  // namespace quiz
