/*
 * Supplies the start-up texts: built-in English ones for each step type, and look-ups by language
 * key. The text getters go through Messages, which takes the language Find matches or else one
 * shared default record, so an unknown key still yields texts. A known language is used as it
 * stands, with its gaps left unfilled. The getters return copies, so their results stay valid when
 * the settings change.
 */
#include "loading/loading_settings.h"

#include "engine/json/record.h"

namespace quiz {

const char* ToString(LoadingStepType type) {
    switch (type) {
        case LoadingStepType::settings: return "settings";
        case LoadingStepType::resources: return "resources";
        case LoadingStepType::game_data: return "game_data";
        case LoadingStepType::internet_connection: return "internet_connection";
        case LoadingStepType::host_connection: return "host_connection";
    }
    // Reached only by a value outside the enum, such as 7 cast from an integer, since the cases
    // cover every enumerator.
    return "unknown";
}

LoadingStepData LocalizedLoadingSteps::DefaultStep(LoadingStepType type) {
    switch (type) {
        case LoadingStepType::settings:
            return {type, "Loading Settings...",
                    "Something went wrong while loading game settings. Please try again later!"};
        case LoadingStepType::resources:
            return {type, "Loading Resources...",
                    "Something went wrong while loading resources. Please try again later!"};
        case LoadingStepType::game_data:
            return {type, "Loading Game Data...",
                    "Something went wrong while loading game data. Please try again later!"};
        case LoadingStepType::internet_connection:
            return {type, "Establishing Internet Connection...",
                    "Please check your internet connection and press Reload!"};
        case LoadingStepType::host_connection:
            return {type, "Establishing Host Connection...",
                    "Something went wrong while establishing connection with the game host. Please try again later!"};
    }
    return {type, "Loading Data...", "Something went wrong while loading data. Please try again later!"};
}

std::vector<LoadingStepData> LocalizedLoadingSteps::DefaultSteps() {
    std::vector<LoadingStepData> steps;
    // Counts through the enum's numbers, 0 to 4, so the record at index i has type i. A new step
    // numbered 5 would get no default record until this bound is raised.
    for (int t = 0; t <= static_cast<int>(LoadingStepType::host_connection); ++t)
        steps.push_back(DefaultStep(static_cast<LoadingStepType>(t)));
    return steps;
}

// The pointer leads into localizations, so it holds only until that vector is changed.
const Localization* LoadingSettings::Find(const std::string& language) const {
    for (const auto& l : localizations)
        if (l.filename == language) return &l;
    return nullptr;
}

const LocalizedLoadingSteps& LoadingSettings::Messages(const std::string& language) const {
    // Static because a reference to it is returned; an ordinary local would be gone before the
    // caller reads it.
    static const LocalizedLoadingSteps fallback;
    const Localization* l = Find(language);
    return l ? l->messages : fallback;
}

LoadingStepData LoadingSettings::getByTypeAndLanguage(LoadingStepType type, const std::string& language) const {
    for (const auto& step : Messages(language).localizedLoadingSteps)
        if (step.type == type) return step;
    // Reached when the language is known but lists no such step. The empty loading message makes
    // LoadingManager::Update show the starting message in its place.
    return {};
}

std::string LoadingSettings::getStartingMessage(const std::string& language) const {
    return Messages(language).startingMessage;
}
std::string LoadingSettings::getErrorPopupTitle(const std::string& language) const {
    return Messages(language).errorPopupTitle;
}
std::string LoadingSettings::getErrorPopupReload(const std::string& language) const {
    return Messages(language).errorPopupReload;
}
std::string LoadingSettings::getErrorPopupQuit(const std::string& language) const {
    return Messages(language).errorPopupQuit;
}
std::string LoadingSettings::getFileNotFoundMessage(const std::string& language) const {
    return Messages(language).fileNotFoundMessage;
}
std::string LoadingSettings::getUnknownErrorMessage(const std::string& language) const {
    return Messages(language).unknownErrorMessage;
}
std::string LoadingSettings::getDefaultLoadingBarMessage(const std::string& language) const {
    return Messages(language).defaultLoadingBarMessage;
}

// A failed parse comes back as the result's error, which RegisterJson logs with the asset's path
// before yielding null.
engine::Result<LoadingSettings> LoadingSettings::FromJson(std::string_view text) {
    return engine::json::FromJson<LoadingSettings>(text);
}

}  // namespace quiz
