#pragma once
#include <string>
#include <vector>

#include "engine/core/result.h"

namespace engine {

// Phrase translation: one term table per language, a flat JSON object
// {"identifier": "translated text"} in assets/i18n/<Language>.json, languages named
// as the game names them ("English", "Russian", ...). A table is read from the
// resource store the first time its language is chosen. Main thread only.
class Translation {
public:
    // Chooses the language, loading its table if needed. A language without a table
    // is refused (false, warning) and the current one stays, so the screens never
    // turn blank because of a missing file.
    static bool SetLanguage(const std::string& language);
    static const std::string& CurrentLanguage();  // "English" until set

    // The term in the current language. A missing term gives "" and a warning that
    // names the term and the language (once per term and language, so a screen
    // that asks every frame does not flood the log). There is no fallback language.
    static std::string Get(const std::string& id);
    static bool Has(const std::string& id);

    // Installs (replacing) a language's table from JSON text. Non-string values are
    // skipped with a warning; text that is not a JSON object fails.
    static Status LoadTable(const std::string& language, const std::string& jsonText);
    static bool HasTable(const std::string& language);
    static std::vector<std::string> LoadedLanguages();

    // Forgets every table and goes back to "English" (tests).
    static void Reset();
};

}  // namespace engine
