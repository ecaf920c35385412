#pragma once
// The start-up texts of one language: loading screen and start-up error popup.
#include <string>
#include <vector>

#include "loading/loading_step_data.h"

namespace quiz {

struct LocalizedLoadingSteps {
    std::string defaultLoadingBarMessage = "Loading...";
    std::string startingMessage = "Let's get started!";
    std::string fileNotFoundMessage = "One of the resources was not found.";
    std::string unknownErrorMessage = "Something went wrong.";
    std::string errorPopupTitle = "Unable to continue";
    std::string errorPopupReload = "Reload";
    std::string errorPopupQuit = "Quit";
    // One entry per step type, at the index of its value.
    std::vector<LoadingStepData> localizedLoadingSteps = DefaultSteps();

    bool operator==(const LocalizedLoadingSteps&) const = default;

    // English texts of a step type; types outside the enumeration get generic ones.
    static LoadingStepData DefaultStep(LoadingStepType type);
    static std::vector<LoadingStepData> DefaultSteps();

    template <class F>
    void Describe(F& f) {
        f("defaultLoadingBarMessage", defaultLoadingBarMessage);
        f("startingMessage", startingMessage);
        f("fileNotFoundMessage", fileNotFoundMessage);
        f("unknownErrorMessage", unknownErrorMessage);
        f("errorPopupTitle", errorPopupTitle);
        f("errorPopupReload", errorPopupReload);
        f("errorPopupQuit", errorPopupQuit);
        f("localizedLoadingSteps", localizedLoadingSteps);
    }
};

}  // namespace quiz
