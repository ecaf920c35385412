#pragma once
// The similar-flags table "countries4": countries whose flags are easy to mix up.
#include <map>
#include <string>
#include <vector>

namespace quiz {

struct CountryEntry {
    std::string name;
    std::vector<std::string> similarCountries;
    template <class F>
    void Describe(F& f) {
        f("name", name);
        f("similarCountries", similarCountries);
    }
};

struct CountryDictionary {
    std::vector<CountryEntry> countries;
    // A name listed twice keeps its later entry.
    std::map<std::string, std::vector<std::string>> ToDictionary() const {
        std::map<std::string, std::vector<std::string>> out;
        for (const auto& e : countries) out[e.name] = e.similarCountries;
        return out;
    }
    template <class F>
    void Describe(F& f) {
        f("countries", countries);
    }
};

}  // namespace quiz
