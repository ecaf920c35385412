#pragma once
// Where the game scene takes its country and capital lists from: the content
// the menus prepared, or (a game scene opened on its own, as tests and
// scripts do) the lists read from the resource store on first use.
#include "content/country_content.h"

namespace quiz {

CountryContent& PlayCountrySource();
// Replaces the lists for the following screens; nullptr goes back to the default.
void SetPlayCountrySource(CountryContent* content);

}  // namespace quiz
