#include "core/category_key.h"

namespace quiz {

QuizMode QuizModeFromName(std::string_view name) {
    if (name == "Flag") return QuizMode::Flag;
    if (name == "Capital") return QuizMode::Capital;
    if (name == "Country") return QuizMode::Country;
    if (name == "Letters") return QuizMode::Letters;
    if (name == "Map") return QuizMode::Map;
    return QuizMode::Unknown;
}

GameMode PictureModeFor(QuizMode mode, GameMode level) {
    return mode == QuizMode::Country || mode == QuizMode::Map ? GameMode::Default : level;
}

const char* QuizModeName(QuizMode mode) {
    switch (mode) {
        case QuizMode::Flag: return "Flag";
        case QuizMode::Capital: return "Capital";
        case QuizMode::Country: return "Country";
        case QuizMode::Letters: return "Letters";
        case QuizMode::Map: return "Map";
        case QuizMode::Unknown: break;
    }
    return "";
}

CategoryKey CategoryKey::Parse(std::string_view key) {
    CategoryKey parsed;
    const auto cut = key.find('_');
    if (cut == std::string_view::npos) {
        parsed.mode = QuizModeFromName(key);
        return parsed;
    }
    parsed.region = std::string(key.substr(0, cut));
    parsed.mode = QuizModeFromName(key.substr(cut + 1));
    return parsed;
}

}  // namespace quiz
