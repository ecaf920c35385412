/*
 * Turns a region's lists of country and capital identifiers into the material for the pairs game.
 * ReadList loads one JSON list, Countries joins a region's two lists by position, and Flags and
 * CapitalPairs translate the result and drop entries that cannot make an unambiguous pair. Apart
 * from the region keys nothing is kept here between calls, so names follow the language in force
 * at the time of the call.
 */
#include "pairs/pairs_content.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/assets/resources.h"
#include "engine/assets/text_asset.h"
#include "engine/core/log.h"
#include "engine/services/translation.h"
#include "engine/storage/player_prefs.h"

namespace quiz::pairs_content {

namespace {

std::vector<std::string> ReadList(const std::string& path) {
    std::vector<std::string> out;
    auto asset = engine::Resources::Load<engine::TextAsset>(path);
    if (!asset) {
        engine::Log::Warning("Pairs: no list " + path);
        return out;
    }
    // Parsed without exceptions: broken JSON gives a discarded value, which is not an array and so
    // ends in the warning and an empty list.
    auto j = nlohmann::json::parse(asset->text(), nullptr, false);
    if (!j.is_array()) {
        engine::Log::Warning("Pairs: " + path + " is not a list");
        return out;
    }
    // An entry that is not a string is dropped and the later ones move up. Countries joins lists
    // by position, so both lists of a region must hold strings throughout.
    for (const auto& e : j)
        if (e.is_string()) out.push_back(e.get<std::string>());
    return out;
}

}  // namespace

const std::vector<std::string>& Regions() {
    static const std::vector<std::string> regions = {"all", "europe", "asia",   "africa",
                                                     "na",  "sa",     "oceania"};
    return regions;
}

std::string ChosenRegion() {
    std::string r = engine::PlayerPrefs::GetString(kRegionPref, kDefaultRegion);
    const auto& all = Regions();
    if (std::find(all.begin(), all.end(), r) != all.end()) return r;
    // Replaced, so that it is reported once and not at every read.
    engine::Log::Warning(std::string(kRegionPref) + " \"" + r + "\" is not a region: " + kDefaultRegion);
    engine::PlayerPrefs::SetString(kRegionPref, kDefaultRegion);
    return kDefaultRegion;
}

std::vector<Country> Countries(const std::string& region) {
    std::vector<Country> out;
    if (region == "all") {
        // Countries listed in two regions (Russia, Turkey ...) come once.
        std::set<std::string> seen;
        // "all" is itself one of the keys and must be skipped, or Countries would call itself
        // without end. The first region in key order that lists a country supplies its capital.
        for (const auto& r : Regions())
            if (r != "all")
                for (auto& c : Countries(r))
                    if (seen.insert(c.id).second) out.push_back(std::move(c));
        return out;
    }
    const auto countries = ReadList(region + "_countries");
    const auto capitals = ReadList(region + "_capitals");
    if (countries.size() != capitals.size())
        engine::Log::Warning("Pairs: " + region + " has " + std::to_string(countries.size()) +
                             " countries and " + std::to_string(capitals.size()) + " capitals");
    // With 45 countries and 44 capitals, 44 entries come out.
    const size_t n = std::min(countries.size(), capitals.size());
    for (size_t i = 0; i < n; ++i) out.push_back({countries[i], capitals[i]});
    return out;
}

std::vector<std::shared_ptr<engine::Sprite>> Flags(const std::string& region) {
    std::vector<std::shared_ptr<engine::Sprite>> out;
    std::set<std::string> names;
    for (const Country& c : Countries(region)) {
        // Two cards with one name would belong to two pairs: the second is left out.
        if (!engine::Translation::Has(c.id) || !names.insert(engine::Translation::Get(c.id)).second)
            continue;
        auto flag = engine::Resources::Load<engine::Sprite>("flags/flag_" + c.id);
        if (!flag) continue;
        // A copy of our own: the loaded sprite is shared, its name is not ours to change.
        auto named = engine::Sprite::Create(flag->texture(), flag->rect(), flag->pivot(),
                                            flag->border(), flag->pixelsPerUnit());
        // The name matters beyond display: a card takes its text from it.
        named->SetName(engine::Translation::Get(c.id));
        out.push_back(std::move(named));
    }
    return out;
}

std::vector<std::string> CapitalPairs(const std::string& region) {
    std::vector<std::string> out;
    std::set<std::string> texts;
    for (const Country& c : Countries(region)) {
        if (c.capital.empty() || !engine::Translation::Has(c.id) ||
            !engine::Translation::Has(c.capital))
            continue;
        const std::string country = engine::Translation::Get(c.id),
                          capital = engine::Translation::Get(c.capital);
        // A text already on another pair's card would make a right pick look wrong.
        if (texts.count(country) || texts.count(capital)) continue;
        // Added only after the check above, so a country that shares its capital's name still
        // passes.
        texts.insert(country);
        texts.insert(capital);
        // The pairs game relies on this order: pair n sits at 2n and 2n + 1.
        out.push_back(country);
        out.push_back(capital);
    }
    return out;
}

}  // namespace quiz::pairs_content
