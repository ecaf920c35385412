/*
 * Looks up phrases by identifier in term tables kept per language in one process-wide state.
 * Lookups and language changes go through EnsureTable, which reads a missing table as a text asset
 * and hands it to LoadTable, where tables are parsed and installed. Files that were not found and
 * terms already reported are remembered, so a lookup repeated every frame neither searches the
 * resources nor logs again. The state has no lock.
 */
#include "engine/services/translation.h"

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <unordered_map>

#include "engine/assets/resources.h"
#include "engine/assets/text_asset.h"
#include "engine/core/log.h"

namespace engine {
namespace {

struct State {
    std::string language = "English";
    std::map<std::string, std::unordered_map<std::string, std::string>> tables;
    std::set<std::pair<std::string, std::string>> warned;
    std::set<std::string> noFile;  // languages whose table file was looked for and not found
};

State& S() {
    static State s;
    return s;
}

// The pointer refers to a node of a std::map, so adding other languages does not move it; Reset
// ends its life.
const std::unordered_map<std::string, std::string>* CurrentTable() {
    auto& s = S();
    auto it = s.tables.find(s.language);
    return it == s.tables.end() ? nullptr : &it->second;
}

// Reads i18n/<language>.json from the resource store when the table is not there yet.
bool EnsureTable(const std::string& language) {
    auto& s = S();
    if (s.tables.count(language)) return true;
    // A language already known to have no file costs one set lookup here. A name that IsSafePath
    // rejects is refused without being entered in noFile.
    if (s.noFile.count(language) || !Resources::IsSafePath("i18n/" + language)) return false;
    auto asset = Resources::Load<TextAsset>("i18n/" + language);
    if (!asset) {
        s.noFile.insert(language);
        return false;
    }
    auto status = Translation::LoadTable(language, asset->text());
    if (!status) Log::Warning("Translation: " + status.error());
    return status.ok();
}

}  // namespace

bool Translation::SetLanguage(const std::string& language) {
    // The empty name is tested first, so it never reaches the resource store.
    if (language.empty() || !EnsureTable(language)) {
        Log::Warning("Translation: no term table for language \"" + language + "\"; staying with " +
                     S().language);
        return false;
    }
    S().language = language;
    return true;
}

const std::string& Translation::CurrentLanguage() { return S().language; }

std::string Translation::Get(const std::string& id) {
    auto& s = S();
    // The starting language is set without going through SetLanguage, so its table may not have
    // been read when the first term is asked for.
    if (s.tables.find(s.language) == s.tables.end()) EnsureTable(s.language);
    if (const auto* table = CurrentTable()) {
        if (auto it = table->find(id); it != table->end()) return it->second;
    }
    // insert reports false in second when the pair is already there, which keeps repeated requests
    // silent until LoadTable for this language or Reset clears the pair.
    if (s.warned.insert({s.language, id}).second) {
        Log::Warning("Translation: no term \"" + id + "\" in language " + s.language);
    }
    return {};
}

bool Translation::Has(const std::string& id) {
    auto& s = S();
    if (s.tables.find(s.language) == s.tables.end()) EnsureTable(s.language);
    const auto* table = CurrentTable();
    return table && table->count(id) > 0;
}

Status Translation::LoadTable(const std::string& language, const std::string& jsonText) {
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // instead of a throw.
    auto parsed = nlohmann::json::parse(jsonText, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return Status::Fail("term table for " + language + " is not a JSON object");
    }
    std::unordered_map<std::string, std::string> table;
    table.reserve(parsed.size());
    for (auto& [key, value] : parsed.items()) {
        if (!value.is_string()) {
            Log::Warning("Translation: term \"" + key + "\" in " + language + " is not a string; skipped");
            continue;
        }
        table[key] = value.get<std::string>();
    }
    // Reached only after a successful parse, so bad text leaves an earlier table of this language
    // in place. Dropping the warned pairs lets terms still absent from the new table be reported
    // again.
    auto& s = S();
    s.tables[language] = std::move(table);
    s.noFile.erase(language);
    std::erase_if(s.warned, [&](const auto& w) { return w.first == language; });
    return Status::Ok();
}

bool Translation::HasTable(const std::string& language) { return S().tables.count(language) > 0; }

// The names come out sorted, because tables is an ordered map.
std::vector<std::string> Translation::LoadedLanguages() {
    std::vector<std::string> out;
    for (auto& [lang, table] : S().tables) out.push_back(lang);
    return out;
}

void Translation::Reset() {
    auto& s = S();
    s.tables.clear();
    s.warned.clear();
    // Without this, a language once not found would still be refused after the reset, even if its
    // file exists by then.
    s.noFile.clear();
    s.language = "English";
}

}  // namespace engine
