#pragma once
// What the pairs game deals: a region's countries with their flags, or its
// countries side by side with their capitals, in the game's language.
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/sprite.h"

namespace quiz::pairs_content {

// The preference holding the region chosen in the pairs menu.
inline constexpr const char* kRegionPref = "pairs_region";
inline constexpr const char* kDefaultRegion = "all";

// "all" or one of the six region keys of the country lists.
const std::vector<std::string>& Regions();
std::string ChosenRegion();

// Country identifiers of a region with their capitals, in list order; "all"
// joins the six regions. Entries whose lists do not line up are left out.
struct Country {
    std::string id;
    std::string capital;
};
std::vector<Country> Countries(const std::string& region);

// A flag per country, named with the country's name in the game's language;
// countries without a flag or a name are left out.
std::vector<std::shared_ptr<engine::Sprite>> Flags(const std::string& region);
// Country, capital, country, capital ... in the game's language; a country
// whose capital has no name (or is missing) is left out.
std::vector<std::string> CapitalPairs(const std::string& region);

}  // namespace quiz::pairs_content
