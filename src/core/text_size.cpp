/*
 * Turns the player's choice of text size into the engine's text scale. Apply sets the scale at
 * start-up, and Set stores a new choice and shows it. Get reads the scale back from the engine, so
 * Next continues from what is on screen even when that came from the command line.
 */
#include "core/text_size.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/text.h"

namespace quiz {
namespace {

void Show(int percent) { engine::Text::SetTextScale(static_cast<float>(percent) / 100.f); }

}  // namespace

// 112 gives 100 and 113 gives 125.
int TextSizeSetting::Nearest(int percent) {
    int best = kSizes[0];
    for (const int s : kSizes)
        if (std::abs(s - percent) < std::abs(best - percent)) best = s;
    return best;
}

// Rounds because a float scale times 100 may fall just below the whole number.
int TextSizeSetting::Get() { return Nearest(static_cast<int>(std::lround(engine::Text::TextScale() * 100.f))); }

void TextSizeSetting::Set(int percent) {
    percent = Nearest(percent);
    engine::PlayerPrefs::SetInt(kKey, percent);
    Show(percent);
}

// Only names the next size; pass it to Set to store and show it.
int TextSizeSetting::Next() {
    const int now = Get();
    for (const int s : kSizes)
        if (s > now) return s;
    return kSizes[0];
}

void TextSizeSetting::Apply() {
    const std::string option = engine::Application::options().Get("text-size");
    if (!option.empty()) {
        char* end = nullptr;
        const long asked = std::strtol(option.c_str(), &end, 10);
        // The whole option must be a number: "125%" is refused and falls through to the stored
        // choice.
        if (end && *end == '\0' && asked > 0) {
            Show(Nearest(static_cast<int>(asked)));
            return;
        }
        engine::Log::Error("--text-size needs 100, 125 or 150, not \"" + option + "\"");
    }
    const int stored = engine::PlayerPrefs::GetInt(kKey, 100);
    bool offered = false;
    for (const int s : kSizes) offered = offered || s == stored;
    Show(offered ? stored : 100);
}

}  // namespace quiz
