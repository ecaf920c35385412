#include "content/country_content.h"

#include <memory>
#include <set>

#include "engine/assets/resources.h"
#include "engine/assets/text_asset.h"
#include "content/country_dictionary.h"
#include "content/list_shuffle.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/json/record.h"

namespace quiz {
namespace {

const char* const kRegions[] = {"asia", "europe", "africa", "sa", "na", "oceania"};
constexpr const char* kSimilarCountriesFile = "countries4";
// Countries whose capital has two recognised seats: {"bolivia": "la paz", ...}.
constexpr const char* kSecondSeatsFile = "capital_seats";

}  // namespace

CountryContent::CountryContent() {
    for (const char* r : kRegions) {
        fileNames1.push_back(std::string(r) + "_countries");
        fileNames_capitals.push_back(std::string(r) + "_capitals");
    }
}

ContentTextLoader CountryContent::ResourceLoader() {
    return [](const std::string& name) -> std::optional<std::string> {
        auto asset = engine::Resources::Load<engine::TextAsset>(name);
        if (!asset) return std::nullopt;
        return asset->text();
    };
}

std::vector<std::pair<std::vector<std::string>*, std::vector<std::string>*>> CountryContent::RegionsInOrder() {
    return {{&asia_countries, &asia_capitals}, {&europe_countries, &europe_capitals},
            {&africa_countries, &africa_capitals}, {&sa_countries, &sa_capitals},
            {&na_countries, &na_capitals}, {&oceania_countries, &oceania_capitals}};
}

bool CountryContent::ReadList(const ContentTextLoader& load, const std::string& file,
                              std::map<std::string, std::vector<std::string>>& into) {
    auto text = load(file);
    if (!text) {
        engine::Log::Error("File not found in Resources: " + file + ".json");
        return false;
    }
    auto parsed = engine::json::Parse(*text);
    engine::Result<std::vector<std::string>> list =
        parsed ? engine::json::FromValue<std::vector<std::string>>(*parsed)
               : engine::Result<std::vector<std::string>>::Fail(parsed.error());
    if (list && !parsed->IsArray()) list = engine::Result<std::vector<std::string>>::Fail("expected an array");
    if (!list) {
        engine::Log::Error("Failed to load countries from " + file + ".json: " + list.error());
        return false;
    }
    into[file] = std::move(list).value();
    return true;
}

void CountryContent::Prepare(const ContentTextLoader& load) {
    ReadSecondSeats(load);
    for (const auto& f : fileNames1) ReadList(load, f, countriesByRegion);
    for (const auto& f : fileNames_capitals) ReadList(load, f, capitalsByRegion);

    auto regions = RegionsInOrder();
    for (std::size_t i = 0; i < regions.size(); ++i) {
        const auto* list = GetCountriesByRegion(fileNames1[i]);
        if (!list) return;
        regions[i].first->insert(regions[i].first->end(), list->begin(), list->end());
    }
    for (std::size_t i = 0; i < regions.size(); ++i) {
        const auto* list = GetCapitalsByRegion(fileNames_capitals[i]);
        if (!list) return;
        regions[i].second->insert(regions[i].second->end(), list->begin(), list->end());
    }

    std::vector<std::pair<std::string, std::string>> pairs;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < regions.size(); ++i) {
        const auto& countries = *regions[i].first;
        const auto& capitals = *regions[i].second;
        if (capitals.size() < countries.size()) {
            engine::Log::Error("Capital list " + fileNames_capitals[i] + ".json is shorter than " + fileNames1[i] +
                               ".json; countries and capitals cannot be paired");
            return;
        }
        for (std::size_t c = 0; c < countries.size(); ++c) {
            if (seen.insert(countries[c]).second) pairs.emplace_back(countries[c], capitals[c]);
        }
    }
    auto rng = FreshShuffleGenerator();
    ShuffleFromEnd(pairs, rng);
    uniquePairs = std::move(pairs);

    const std::pair<std::vector<std::string>*, std::vector<std::string>*> sources[] = {
        {&europe_countries, &europe_capitals}, {&africa_countries, &africa_capitals},
        {&asia_countries, &asia_capitals},     {&sa_countries, &sa_capitals},
        {&na_countries, &na_capitals},         {&oceania_countries, &oceania_capitals}};
    const std::pair<std::vector<std::string>*, std::vector<std::string>*> targets[] = {
        {&europe_shuffled_countries, &europe_shuffled_capitals}, {&africa_shuffled_countries, &africa_shuffled_capitals},
        {&asia_shuffled_countries, &asia_shuffled_capitals},     {&sa_shuffled_countries, &sa_shuffled_capitals},
        {&na_shuffled_countries, &na_shuffled_capitals},         {&oceania_shuffled_countries, &oceania_shuffled_capitals}};
    for (std::size_t i = 0; i < std::size(sources); ++i) {
        *targets[i].first = *sources[i].first;
        *targets[i].second = *sources[i].second;
        auto regionRng = FreshShuffleGenerator();
        ShuffleTogether(*targets[i].first, *targets[i].second, regionRng);
    }

    similarCountryFlags.clear();
    auto table = load(kSimilarCountriesFile);
    if (!table) {
        engine::Log::Error(std::string("Файл ") + kSimilarCountriesFile + ".json не найден в Resources.");
        return;
    }
    auto dict = engine::json::FromJson<CountryDictionary>(*table);
    if (!dict) {
        engine::Log::Error(std::string("Failed to load countries from ") + kSimilarCountriesFile + ".json: " +
                           dict.error());
        return;
    }
    for (auto& [country, similar] : dict->ToDictionary()) {
        auto copy = similar;
        ShuffleFromEnd(copy, [](std::size_t n) {
            return static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(n)));
        });
        similarCountryFlags[country] = std::move(copy);
    }
}

void CountryContent::ReadSecondSeats(const ContentTextLoader& load) {
    secondSeats.clear();
    auto text = load(kSecondSeatsFile);
    if (!text) return;  // no country with two seats
    auto parsed = engine::json::Parse(*text);
    auto seats = parsed && parsed->IsObject()
                     ? engine::json::FromValue<std::map<std::string, std::string>>(*parsed)
                     : engine::Result<std::map<std::string, std::string>>::Fail(parsed ? "expected an object"
                                                                                         : parsed.error());
    if (!seats) {
        engine::Log::Error(std::string("Failed to load capitals from ") + kSecondSeatsFile + ".json: " + seats.error());
        return;
    }
    secondSeats = std::move(seats).value();
}

std::string CountryContent::GetSecondSeat(const std::string& country) const {
    auto it = secondSeats.find(country);
    return it == secondSeats.end() ? std::string() : it->second;
}

const std::vector<std::string>* CountryContent::GetCountriesByRegion(const std::string& region) const {
    auto it = countriesByRegion.find(region);
    if (it == countriesByRegion.end()) {
        engine::Log::Error("Region '" + region + "' not found.");
        return nullptr;
    }
    return &it->second;
}

const std::vector<std::string>* CountryContent::GetCapitalsByRegion(const std::string& region) const {
    auto it = capitalsByRegion.find(region);
    if (it == capitalsByRegion.end()) {
        engine::Log::Error("Region '" + region + "' not found.");
        return nullptr;
    }
    return &it->second;
}

std::vector<std::string> CountryContent::Get_All_Countries() const {
    std::vector<std::string> merged;
    std::set<std::string> seen;
    for (const auto* region : {&asia_countries, &europe_countries, &africa_countries, &sa_countries, &na_countries,
                               &oceania_countries}) {
        for (const auto& c : *region) {
            if (seen.insert(c).second) merged.push_back(c);
        }
    }
    auto rng = FreshShuffleGenerator();
    ShuffleFromEnd(merged, rng);
    return merged;
}

std::vector<std::string> CountryContent::RegionFlagList(std::vector<std::string>& region) {
    auto rng = FreshShuffleGenerator();
    ShuffleFromEnd(region, rng);
    return region;
}

std::vector<std::string> CountryContent::RegionList(std::string_view region, RegionListKind kind) {
    if (region == "all") {
        switch (kind) {
            case RegionListKind::Flags:
            case RegionListKind::Similar: return Get_All_Countries();
            case RegionListKind::Countries: return GetUniqueCountries();
            case RegionListKind::Capitals: return GetUniqueCapitals();
        }
        return {};
    }
    struct Region {
        std::string_view key;
        std::vector<std::string>* countries;
        const std::vector<std::string>* shuffledCountries;
        const std::vector<std::string>* shuffledCapitals;
    };
    const Region regions[] = {
        {"europe", &europe_countries, &europe_shuffled_countries, &europe_shuffled_capitals},
        {"asia", &asia_countries, &asia_shuffled_countries, &asia_shuffled_capitals},
        {"africa", &africa_countries, &africa_shuffled_countries, &africa_shuffled_capitals},
        {"na", &na_countries, &na_shuffled_countries, &na_shuffled_capitals},
        {"sa", &sa_countries, &sa_shuffled_countries, &sa_shuffled_capitals},
        {"oceania", &oceania_countries, &oceania_shuffled_countries, &oceania_shuffled_capitals},
    };
    for (const Region& r : regions) {
        if (r.key != region) continue;
        switch (kind) {
            case RegionListKind::Flags: return RegionFlagList(*r.countries);
            case RegionListKind::Countries:
            case RegionListKind::Similar: return *r.shuffledCountries;
            case RegionListKind::Capitals: return *r.shuffledCapitals;
        }
    }
    return {};
}

std::vector<std::string> CountryContent::GetUniqueCountries() const {
    std::vector<std::string> out;
    out.reserve(uniquePairs.size());
    for (const auto& p : uniquePairs) out.push_back(p.first);
    return out;
}

std::vector<std::string> CountryContent::GetUniqueCapitals() const {
    std::vector<std::string> out;
    out.reserve(uniquePairs.size());
    for (const auto& p : uniquePairs) out.push_back(p.second);
    return out;
}

std::vector<std::string> CountryContent::GetSimilarCountries(const std::string& country) const {
    auto it = similarCountryFlags.find(country);
    if (it == similarCountryFlags.end()) {
        engine::Log::Warning("Страна " + country + " не найдена в словаре.");
        return {};
    }
    return it->second;
}

}  // namespace quiz
