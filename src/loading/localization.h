#pragma once
// One language the game offers.
#include <string>
#include <vector>

#include "core/records.h"
#include "loading/localized_loading_steps.h"

namespace quiz {

struct Localization : IResource {
    std::string name = "English";
    // The language's key: preference "language", name of its content asset and flag.
    std::string filename = "english";
    LocalizedLoadingSteps messages;

    Localization() = default;
    Localization(std::string displayName, std::string key) : name(std::move(displayName)), filename(std::move(key)) {}
    bool operator==(const Localization&) const = default;

    std::vector<std::string> Parents() const override { return {}; }
    std::string Name() const override { return filename; }
    quiz::GameMode GameType() const override { return quiz::GameMode::Default; }

    template <class F>
    void Describe(F& f) {
        f("name", name);
        f("filename", filename);
        f("messages", messages);
    }
};

}  // namespace quiz
