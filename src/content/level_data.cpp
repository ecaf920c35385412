#include "content/level_data.h"

#include "engine/core/log.h"
#include "engine/json/record.h"
#include "engine/storage/player_prefs.h"

namespace quiz {

std::string QuestionQueueStore::Key(std::string_view categoryKey) {
    return std::string(kKeyPrefix) + "_" + std::string(categoryKey);
}

std::string QuestionQueueStore::ToText(const LevelDataListWrapper& queue) { return engine::json::ToJson(queue); }

std::optional<LevelDataListWrapper> QuestionQueueStore::FromText(std::string_view text) {
    auto parsed = engine::json::FromJson<LevelDataListWrapper>(text);
    if (!parsed) return std::nullopt;
    const auto index = parsed->CurrentLevelIndex;
    if (index < 0 || static_cast<std::size_t>(index) > parsed->Levels.size()) return std::nullopt;
    return std::move(parsed).value();
}

bool QuestionQueueStore::Has(std::string_view categoryKey) { return engine::PlayerPrefs::HasKey(Key(categoryKey)); }

void QuestionQueueStore::Stage(std::string_view categoryKey, const LevelDataListWrapper& queue) {
    engine::PlayerPrefs::SetString(Key(categoryKey), ToText(queue));
}

void QuestionQueueStore::Save(std::string_view categoryKey, const LevelDataListWrapper& queue) {
    Stage(categoryKey, queue);
    if (auto st = engine::PlayerPrefs::Save(); !st) engine::Log::Error("Question queue not saved: " + st.error());
}

std::optional<LevelDataListWrapper> QuestionQueueStore::Load(std::string_view categoryKey) {
    const std::string key = Key(categoryKey);
    if (!engine::PlayerPrefs::HasKey(key)) return std::nullopt;
    const std::string text = engine::PlayerPrefs::GetString(key);
    auto queue = FromText(text);
    if (!queue) {
        engine::Log::Error("Stored question queue " + key + " is damaged; starting a new run");
        engine::PlayerPrefs::DeleteKey(key);
        if (auto st = engine::PlayerPrefs::Save(); !st) engine::Log::Error("Question queue not saved: " + st.error());
    }
    return queue;
}

LevelDataListWrapper QuestionQueueStore::LoadOrEmpty(std::string_view categoryKey) {
    return Load(categoryKey).value_or(LevelDataListWrapper{});
}

std::string QuestionQueueStore::FirstUnknownName(const LevelDataListWrapper& queue,
                                                 const std::function<bool(const std::string&)>& known) {
    for (const auto& level : queue.Levels) {
        if (!known(level.CorrectAnswer)) return level.CorrectAnswer.empty() ? "(empty)" : level.CorrectAnswer;
        if (!level.CorrectCountryImage.empty() && !known(level.CorrectCountryImage)) return level.CorrectCountryImage;
        for (const auto& wrong : level.WrongAnswers)
            if (!known(wrong)) return wrong.empty() ? "(empty)" : wrong;
    }
    return {};
}

void QuestionQueueStore::Discard(std::string_view categoryKey, const std::string& why) {
    engine::Log::Error("Stored question queue " + Key(categoryKey) + " " + why + "; starting a new run");
    Delete(categoryKey);
}

void QuestionQueueStore::Delete(std::string_view categoryKey) {
    engine::PlayerPrefs::DeleteKey(Key(categoryKey));
    if (auto st = engine::PlayerPrefs::Save(); !st) engine::Log::Error("Question queue not saved: " + st.error());
}

}  // namespace quiz
