#include "core/placeholder_text.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"

namespace quiz {
namespace {
// Texts that name each other in a circle would grow forever; real texts need a
// handful of rounds.
constexpr int kMaxRounds = 1000;
}  // namespace

std::string RenderPlaceholders(std::string text, std::optional<LocalizationItemType> renderingKey,
                               const LocalizedTextMap& texts, const std::string& categoryName) {
    for (int round = 0;; ++round) {
        const std::size_t start = text.find("{{");
        if (start == std::string::npos) break;
        if (round == kMaxRounds) {
            engine::Log::Warning("Localized text refers to itself in a circle; placeholders left unrendered: " + text);
            break;
        }
        // Look for the closing braces after the opening ones, so a stray "}}" in
        // front cannot cut the text backwards.
        std::size_t end = text.find("}}", start + 2);
        if (end == std::string::npos) end = text.size() - 1;
        std::string name = text.substr(start + 2, end > start + 2 ? end - start - 2 : 0);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        text.erase(start, std::min(end + 2, text.size()) - start);

        std::string replacement;
        if (name == "category") {
            replacement = categoryName;
        } else if (auto key = ParseLocalizationItemType(name); key && key != renderingKey) {
            if (auto it = texts.find(*key); it != texts.end()) replacement = it->second;
        }
        text.insert(start, replacement);
    }
    return text;
}

}  // namespace quiz
