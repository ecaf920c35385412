#pragma once
// The quiz's geography: each region's countries and their capitals, the merged
// and shuffled lists the question generators draw from, and the similar-flags
// table. Plain data so it can be filled and checked without a scene.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quiz {

// Text of a content file by name (no extension), or nullopt when it is missing.
using ContentTextLoader = std::function<std::optional<std::string>(const std::string& name)>;

// The lists a question mode draws from for one region.
enum class RegionListKind {
    Flags,      // every country once, freshly shuffled (flag and letters questions)
    Countries,  // countries in the order of Capitals, so entry i pairs with capital i
    Capitals,
    Similar,    // countries asked to be told apart from look-alike flags
};

// Region keys as categories name them, "all" first.
inline constexpr const char* kRegionKeys[] = {"all", "europe", "asia", "africa", "na", "sa", "oceania"};

class CountryContent {
public:
    CountryContent();

    // Reads every list and builds the derived ones. Errors go to the log; a list
    // that cannot be read leaves the remaining steps undone, as nothing sensible
    // can be paired without it.
    void Prepare(const ContentTextLoader& load);
    // Loader over the built-in resource store.
    static ContentTextLoader ResourceLoader();

    std::vector<std::string> Get_All_Countries() const;
    std::vector<std::string> Country4_Get_All_Countries() const { return Get_All_Countries(); }
    std::vector<std::string> Letters_Get_All_Countries() const { return Get_All_Countries(); }

    std::vector<std::string> Europe_Countries_Flag() { return RegionFlagList(europe_countries); }
    std::vector<std::string> Africa_Countries_Flag() { return RegionFlagList(africa_countries); }
    std::vector<std::string> Asia_Countries_Flag() { return RegionFlagList(asia_countries); }
    std::vector<std::string> NA_Countries_Flag() { return RegionFlagList(na_countries); }
    std::vector<std::string> SA_Countries_Flag() { return RegionFlagList(sa_countries); }
    std::vector<std::string> Oceania_Countries_Flag() { return RegionFlagList(oceania_countries); }

    // The one place a region key ("europe", "all", ...) is mapped to its lists.
    // Flags, and Similar for "all", draw a fresh shuffle on each call; the others
    // are the lists shuffled once by Prepare. An unknown region gives an empty list.
    std::vector<std::string> RegionList(std::string_view region, RegionListKind kind);

    std::vector<std::string> GetUniqueCountries() const;
    std::vector<std::string> GetUniqueCapitals() const;

    // Shared lists: callers copy what they keep.
    const std::vector<std::string>& GetShuffledEuropeCountries() const { return europe_shuffled_countries; }
    const std::vector<std::string>& GetShuffledEuropeCapitals() const { return europe_shuffled_capitals; }
    const std::vector<std::string>& GetShuffledAfricaCountries() const { return africa_shuffled_countries; }
    const std::vector<std::string>& GetShuffledAfricaCapitals() const { return africa_shuffled_capitals; }
    const std::vector<std::string>& GetShuffledAsiaCountries() const { return asia_shuffled_countries; }
    const std::vector<std::string>& GetShuffledAsiaCapitals() const { return asia_shuffled_capitals; }
    const std::vector<std::string>& GetShuffledNACountries() const { return na_shuffled_countries; }
    const std::vector<std::string>& GetShuffledNACapitals() const { return na_shuffled_capitals; }
    const std::vector<std::string>& GetShuffledSACountries() const { return sa_shuffled_countries; }
    const std::vector<std::string>& GetShuffledSACapitals() const { return sa_shuffled_capitals; }
    const std::vector<std::string>& GetShuffledOceaniaCountries() const { return oceania_shuffled_countries; }
    const std::vector<std::string>& GetShuffledOceaniaCapitals() const { return oceania_shuffled_capitals; }

    // The stored list, or an empty one with a warning for an unknown country.
    std::vector<std::string> GetSimilarCountries(const std::string& country) const;

    // The other seat of a capital with two recognised seats ("la paz" for Bolivia),
    // or "" for a country with one capital.
    std::string GetSecondSeat(const std::string& country) const;

    // nullptr (with an error) when that file was not read.
    const std::vector<std::string>* GetCountriesByRegion(const std::string& region) const;
    const std::vector<std::string>* GetCapitalsByRegion(const std::string& region) const;

    std::vector<std::string> europe_countries, africa_countries, asia_countries, sa_countries, na_countries,
        oceania_countries;
    std::vector<std::string> europe_capitals, africa_capitals, asia_capitals, sa_capitals, na_capitals,
        oceania_capitals;
    std::map<std::string, std::vector<std::string>> countriesByRegion;
    std::vector<std::string> fileNames1;
    std::map<std::string, std::vector<std::string>> capitalsByRegion;
    std::vector<std::string> fileNames_capitals;
    std::vector<std::pair<std::string, std::string>> uniquePairs;
    std::vector<std::string> europe_shuffled_countries, europe_shuffled_capitals, asia_shuffled_countries,
        asia_shuffled_capitals, africa_shuffled_countries, africa_shuffled_capitals, sa_shuffled_countries,
        sa_shuffled_capitals, na_shuffled_countries, na_shuffled_capitals, oceania_shuffled_countries,
        oceania_shuffled_capitals;
    std::map<std::string, std::vector<std::string>> similarCountryFlags;
    std::map<std::string, std::string> secondSeats;

private:
    std::vector<std::string> RegionFlagList(std::vector<std::string>& region);
    // Region lists in the fixed order asia, europe, africa, sa, na, oceania.
    std::vector<std::pair<std::vector<std::string>*, std::vector<std::string>*>> RegionsInOrder();
    void ReadSecondSeats(const ContentTextLoader& load);
    bool ReadList(const ContentTextLoader& load, const std::string& file,
                  std::map<std::string, std::vector<std::string>>& into);
};

}  // namespace quiz
