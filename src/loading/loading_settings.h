#pragma once
// The settings asset read first at every start: languages with their start-up
// texts, and whether (and from where) content comes from a web server.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"
#include "loading/localization.h"

namespace quiz {

class LoadingSettings {
public:
    std::vector<Localization> localizations{Localization()};
    bool isContentStoredOnWebServer = false;
    std::string httpStorageUrl = "https://content.example.com";
    std::string checkInternetConnectionUrl = "https://example.com";
    std::string checkHostConnectionFile = "index.html";
    std::string remoteImagesExtension = "png";

    bool operator==(const LoadingSettings&) const = default;

    // Look-ups by language key; an unknown key reads as the defaults of a new
    // language (English texts), so a caller never gets garbage.
    LoadingStepData getByTypeAndLanguage(LoadingStepType type, const std::string& language) const;
    std::string getStartingMessage(const std::string& language) const;
    std::string getErrorPopupTitle(const std::string& language) const;
    std::string getErrorPopupReload(const std::string& language) const;
    std::string getErrorPopupQuit(const std::string& language) const;
    std::string getFileNotFoundMessage(const std::string& language) const;
    std::string getUnknownErrorMessage(const std::string& language) const;
    std::string getDefaultLoadingBarMessage(const std::string& language) const;

    // The first language with that key, or null.
    const Localization* Find(const std::string& language) const;

    static engine::Result<LoadingSettings> FromJson(std::string_view text);

    template <class F>
    void Describe(F& f) {
        f("localizations", localizations);
        f("isContentStoredOnWebServer", isContentStoredOnWebServer);
        f("httpStorageUrl", httpStorageUrl);
        f("checkInternetConnectionUrl", checkInternetConnectionUrl);
        f("checkHostConnectionFile", checkHostConnectionFile);
        f("remoteImagesExtension", remoteImagesExtension);
    }

private:
    const LocalizedLoadingSteps& Messages(const std::string& language) const;
};

}  // namespace quiz
