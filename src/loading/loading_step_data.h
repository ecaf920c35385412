/*
 * Ties a step type to its two texts and names the fields once, in Describe, for serialization.
 */
#pragma once
// What one start-up step shows while it runs and when it fails.
#include <cstdint>
#include <string>

namespace quiz {

// Numbered from 0 without gaps, which DefaultSteps relies on when it counts up to host_connection.
enum class LoadingStepType : std::int32_t {
    settings = 0,
    resources = 1,
    game_data = 2,
    internet_connection = 3,
    host_connection = 4,
};

const char* ToString(LoadingStepType type);

struct LoadingStepData {
    // An empty record therefore claims to be a settings step, so StepData overwrites the type
    // after each look-up.
    LoadingStepType type = LoadingStepType::settings;
    std::string loadingMessage;
    std::string errorMessage;

    LoadingStepData() = default;
    LoadingStepData(LoadingStepType t, std::string loading, std::string error)
        : type(t), loadingMessage(std::move(loading)), errorMessage(std::move(error)) {}
    bool operator==(const LoadingStepData&) const = default;

    template <class F>
    void Describe(F& f) {
        f("type", type);
        f("loadingMessage", loadingMessage);
        f("errorMessage", errorMessage);
    }
};

}  // namespace quiz
