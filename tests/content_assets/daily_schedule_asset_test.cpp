// The shipped daily schedule asks only what every daily mode can ask: each
// place of each version has its flag, a capital, a look-alike set and a place
// on the world map, in the region whose list holds it.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/country_content.h"
#include "content/world_map.h"
#include "core/daily_schedule.h"

namespace {

TEST(DailyScheduleAsset, EveryPlaceCanBeAskedInEveryMode) {
    const quiz::DailySchedule& schedule = quiz::DailySchedule::Shipped();
    ASSERT_FALSE(schedule.versions.empty());
    quiz::CountryContent content;
    content.Prepare(quiz::CountryContent::ResourceLoader());
    const auto map = quiz::WorldMap::Load();
    ASSERT_TRUE(map);
    const std::filesystem::path flags = std::filesystem::path(GEOQUIZ_ASSET_DIR) / "flags";
    for (const auto& v : schedule.versions) {
        for (const auto& [region, places] : v.places) {
            const auto* countries = content.GetCountriesByRegion(region + "_countries");
            const auto* capitals = content.GetCapitalsByRegion(region + "_capitals");
            ASSERT_TRUE(countries && capitals) << region;
            for (const auto& place : places) {
                SCOPED_TRACE("version " + std::to_string(v.version) + ": " + place);
                const auto at = std::find(countries->begin(), countries->end(), place);
                ASSERT_NE(at, countries->end()) << "not in the " << region << " list";
                EXPECT_FALSE((*capitals)[static_cast<std::size_t>(at - countries->begin())].empty());
                EXPECT_FALSE(content.GetSimilarCountries(place).empty());
                EXPECT_NE(map->Find(place), nullptr);
                EXPECT_TRUE(std::filesystem::exists(flags / ("flag_" + place + ".png")));
            }
        }
    }
}

}  // namespace
