/*
 * Serves country data as JSON text to CountryContent and checks the lists it hands back. A loader
 * function maps a file name without extension to its text, taken from the fixtures directory
 * unless a test has put a replacement in place. Replacements have to be in place before Prepare,
 * which reads the files and builds the merged lists, the country and capital pairs and the table
 * of similar countries. The later tests exercise the shuffle with scripted draws, then load a
 * scene twice to show that the Levelsbase component keeps its first instance and does not read the
 * data again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "content/country_content.h"
#include "content/levels_base.h"
#include "engine/core/prefab.h"
#include "engine/core/scene_manager.h"
#include "engine/testing/harness.h"
#include "content/list_shuffle.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/storage/files.h"
#include "support/test_paths.h"

namespace quiz {
namespace {

using Names = std::vector<std::string>;
using Pairs = std::set<std::pair<std::string, std::string>>;

// Reads tests/content/fixtures, with per-test replacements and removals.
struct FixtureLoader {
    // A name mapped to text replaces that file, a name mapped to nullopt makes the file look
    // missing, and a name not in the map is read from disk.
    std::map<std::string, std::optional<std::string>> overrides;
    ContentTextLoader Loader() const {
        // The lambda holds a pointer to this object, so the FixtureLoader must outlive the loader
        // it returns. Overrides are looked up at call time, so one added after Loader() still
        // counts.
        return [this](const std::string& name) -> std::optional<std::string> {
            if (auto it = overrides.find(name); it != overrides.end()) return it->second;
            auto text = engine::Files::ReadAllText(std::string(testpaths::kTestDir) + "/content/fixtures/" + name +
                                                   ".json");
            // A failed read gives the same answer as a removal in overrides.
            if (!text) return std::nullopt;
            return *text;
        };
    }
};

// GoogleTest builds a new object for each test, so overrides and shuffled orders do not carry
// over.
class CountryContentTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetPrintEnabled(false); }
    void Prepare() { content.Prepare(files.Loader()); }
    // The set drops order, so differently shuffled lists compare equal as long as the partners
    // match. It also hides repeats and cuts to the shorter list: {a, b} with {x} gives just (a,
    // x). Lengths therefore need their own check.
    static Pairs Zip(const Names& a, const Names& b) {
        Pairs out;
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) out.emplace(a[i], b[i]);
        return out;
    }
    FixtureLoader files;
    CountryContent content;
};


// The Europe list pairs turkey with istanbul_wrong, as a later test shows. Getting ankara here
// means the pair from another region was met first and the European one was skipped.
TEST_F(CountryContentTest, CountryInTwoRegionsIsPairedOnceWithItsFirstCapital) {
    Prepare();
    const Names countries = content.GetUniqueCountries();
    const Names capitals = content.GetUniqueCapitals();
    EXPECT_EQ(Zip(countries, capitals), (Pairs{{"japan", "tokyo"},
                                              {"turkey", "ankara"},
                                              {"india", "new_delhi"},
                                              {"france", "paris"},
                                              {"spain", "madrid"},
                                              {"italy", "rome"},
                                              {"egypt", "cairo"},
                                              {"kenya", "nairobi"},
                                              {"brazil", "brasilia"},
                                              {"australia", "canberra"},
                                              {"fiji", "suva"}}));
    // A repeated pair would vanish in the set above, so the raw length is checked too.
    EXPECT_EQ(countries.size(), 11u);
    // One order for the whole run.
    EXPECT_EQ(content.GetUniqueCountries(), countries);
    // The region lists still hold it.
    EXPECT_EQ(std::count(content.europe_countries.begin(), content.europe_countries.end(), "turkey"), 1);
    EXPECT_EQ(std::count(content.asia_countries.begin(), content.asia_countries.end(), "turkey"), 1);
}

TEST_F(CountryContentTest, MergedListsHoldEveryCountryOnce) {
    Prepare();
    const Names expected = {"australia", "brazil", "egypt", "fiji",  "france", "india",
                            "italy",     "japan",  "kenya", "spain", "turkey"};
    // The three getters may differ in order, so sorted copies are compared. A sorted vector,
    // unlike a set, still shows a duplicate.
    for (const Names& list : {content.Get_All_Countries(), content.Country4_Get_All_Countries(),
                              content.Letters_Get_All_Countries()}) {
        Names sorted = list;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, expected);
    }
}

TEST_F(CountryContentTest, ParallelShufflesKeepCountriesWithTheirCapitals) {
    // A long region so that an unshuffled copy would show.
    Names many, capitals;
    for (int i = 0; i < 40; ++i) {
        many.push_back("country" + std::to_string(i));
        capitals.push_back("capital" + std::to_string(i));
    }
    // Puts a comma before all entries but the first, so {a, b} becomes ["a","b"]. Nothing is
    // escaped, which is enough for these plain names.
    auto asJson = [](const Names& n) {
        std::string s = "[";
        for (size_t i = 0; i < n.size(); ++i) s += (i ? ",\"" : "\"") + n[i] + "\"";
        return s + "]";
    };
    // Both lists are replaced together, so that entry i of the countries still has its capital at
    // entry i.
    files.overrides["asia_countries"] = asJson(many);
    files.overrides["asia_capitals"] = asJson(capitals);
    Prepare();
    // The two lists come from separate calls, so their pairs match only if both calls use one
    // shared order.
    EXPECT_EQ(Zip(content.GetShuffledAsiaCountries(), content.GetShuffledAsiaCapitals()), Zip(many, capitals));
    EXPECT_NE(content.GetShuffledAsiaCountries(), many);
    EXPECT_EQ(Zip(content.GetShuffledEuropeCountries(), content.GetShuffledEuropeCapitals()),
              (Pairs{{"france", "paris"}, {"turkey", "istanbul_wrong"}, {"spain", "madrid"}, {"italy", "rome"}}));
    EXPECT_EQ(Zip(content.GetShuffledSACountries(), content.GetShuffledSACapitals()),
              (Pairs{{"brazil", "brasilia"}}));
    EXPECT_TRUE(content.GetShuffledNACountries().empty());
    // Fresh orders per call for the region flag lists.
    std::set<Names> orders;
    // Equal orders collapse in the set, so a size above one proves that at least two of the five
    // draws differed.
    for (int i = 0; i < 5; ++i) orders.insert(content.Asia_Countries_Flag());
    EXPECT_GT(orders.size(), 1u);
}

TEST_F(CountryContentTest, EachRegionKeyMapsToItsOwnLists) {
    Prepare();
    struct Case {
        const char* region;
        Names countries;  // sorted
    };
    const Case cases[] = {
        {"all", {"australia", "brazil", "egypt", "fiji", "france", "india", "italy", "japan", "kenya", "spain",
                 "turkey"}},
        {"europe", {"france", "italy", "spain", "turkey"}},
        {"asia", {"india", "japan", "turkey"}},
        {"oceania", {"australia", "fiji"}},
        {"atlantis", {}},
        {"", {}},
    };
    // Read before any flag list is drawn: drawing shuffles a region's own list.
    const Pairs europe = Zip(content.europe_countries, content.europe_capitals);
    // An unknown region key has to give empty lists for all four kinds.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        for (RegionListKind kind : {RegionListKind::Flags, RegionListKind::Countries, RegionListKind::Similar}) {
            Names got = content.RegionList(c.region, kind);
            std::sort(got.begin(), got.end());
            EXPECT_EQ(got, c.countries);
        }
        // Capitals are compared by count here, and their pairing with countries is checked after
        // the loop.
        EXPECT_EQ(content.RegionList(c.region, RegionListKind::Capitals).size(), c.countries.size());
    }
    // Entry i of the countries is answered by entry i of the capitals.
    EXPECT_EQ(Zip(content.RegionList("europe", RegionListKind::Countries),
                  content.RegionList("europe", RegionListKind::Capitals)),
              europe);
    // The pairs for "all" have to be the deduplicated ones, so turkey comes with ankara here and
    // not with the European entry.
    EXPECT_EQ(Zip(content.RegionList("all", RegionListKind::Countries),
                  content.RegionList("all", RegionListKind::Capitals)),
              Zip(content.GetUniqueCountries(), content.GetUniqueCapitals()));
}

TEST_F(CountryContentTest, HandedOutCopiesAreIndependent) {
    Prepare();
    Names all = content.Get_All_Countries();
    Names unique = content.GetUniqueCountries();
    Names europe = content.Europe_Countries_Flag();
    Names similar = content.GetSimilarCountries("italy");
    all.clear();
    unique[0] = "changed";
    europe.push_back("atlantis");
    similar.clear();
    EXPECT_EQ(content.Get_All_Countries().size(), 11u);
    // The unique order is fixed for the run, so index 0 is the same slot that was overwritten in
    // the copy.
    EXPECT_NE(content.GetUniqueCountries()[0], "changed");
    EXPECT_EQ(content.Europe_Countries_Flag().size(), 4u);
    EXPECT_EQ(content.GetSimilarCountries("italy").size(), 3u);
}

TEST_F(CountryContentTest, SimilarCountriesTable) {
    Prepare();
    Names france = content.GetSimilarCountries("france");
    std::sort(france.begin(), france.end());
    EXPECT_EQ(france, (Names{"luxembourg", "netherlands", "russia"}));  // the later entry wins

    // The capture has to exist before the lookup that logs. The Russian message says that the
    // country was not found in the dictionary.
    engine::LogCapture log;
    EXPECT_TRUE(content.GetSimilarCountries("atlantis").empty());
    EXPECT_TRUE(log.Contains("Страна atlantis не найдена в словаре."));
}

// A fault in a region file leaves both the pairs and the similar table empty. Losing countries4
// comes later in the chain: the pairs are there, but the table is not.
TEST_F(CountryContentTest, BrokenFilesAreReportedAndStopWhatDependsOnThem) {
    struct Case {
        const char* file;
        std::optional<std::string> text;
        // Each message is searched for within the log, so a row may give just the start of one
        // whose tail depends on the parser.
        std::vector<std::string> messages;
        bool pairsBuilt;
        bool tableBuilt;
    } cases[] = {
        {"na_countries",
         std::nullopt,
         {"File not found in Resources: na_countries.json", "Region 'na_countries' not found."},
         false,
         false},
        {"asia_capitals", "[\"tokyo\",", {"Failed to load countries from asia_capitals.json: "}, false, false},
        {"asia_capitals", "{\"a\":1}", {"Failed to load countries from asia_capitals.json: "}, false, false},
        {"africa_capitals", "[\"cairo\"]", {"africa_capitals.json is shorter than africa_countries.json"}, false,
         false},
        {"countries4", std::nullopt, {"Файл countries4.json не найден в Resources."}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        FixtureLoader loader;
        loader.overrides[c.file] = c.text;
        // A new object per row keeps data built for one case from satisfying the next.
        CountryContent broken;
        engine::LogCapture log;
        broken.Prepare(loader.Loader());
        for (const auto& m : c.messages) EXPECT_TRUE(log.Contains(m)) << m;
        EXPECT_EQ(!broken.uniquePairs.empty(), c.pairsBuilt);
        EXPECT_EQ(!broken.similarCountryFlags.empty(), c.tableBuilt);
    }
}

// With n entries left, the draw picks an index below n and that entry is swapped with entry n-1.
// For a b c with draws 1, 0: swapping 2 and 1 gives a c b, then swapping 1 and 0 gives c a b.
// Lists of zero or one entry draw nothing.
TEST(ListShuffle, RunsFromTheEndWithTheDrawnIndex) {
    struct Case {
        Names list;
        std::vector<size_t> draws;
        Names expected;
    } cases[] = {
        {{}, {}, {}},
        {{"a"}, {}, {"a"}},
        {{"a", "b", "c", "d"}, {0, 0, 0}, {"b", "c", "d", "a"}},
        {{"a", "b", "c", "d"}, {3, 2, 1}, {"a", "b", "c", "d"}},
        {{"a", "b", "c"}, {1, 0}, {"c", "a", "b"}},
    };
    for (auto c : cases) {
        size_t next = 0;
        std::vector<size_t> bounds;
        ShuffleFromEnd(c.list, [&](size_t n) {
            bounds.push_back(n);
            // at() throws if the shuffle asks for more draws than the row lists, and the check on
            // next catches fewer.
            return c.draws.at(next++);
        });
        EXPECT_EQ(c.list, c.expected);
        EXPECT_EQ(next, c.draws.size());
        // The bound shrinks by one per draw: four entries ask for 4, 3, 2.
        for (size_t i = 0; i < bounds.size(); ++i) EXPECT_EQ(bounds[i], c.expected.size() - i);
    }
}

TEST(LevelsbaseComponent, FirstInstanceIsKeptAndPreparedOnce) {
    engine::Log::SetPrintEnabled(false);
    FixtureLoader files;
    int loads = 0;
    // The loader is shared by the class, so it is replaced before the scene creates the component.
    // The counter shows whether data was read again.
    Levelsbase::Loader() = [&](const std::string& name) {
        ++loads;
        return files.Loader()(name);
    };
    engine::testing::Harness h;
    auto scene = engine::Prefab::Parse(R"({"roots": [{"name": "Levels", "components": [{"type": "Levelsbase"}]}]})",
                                       "scenes/menu.json");
    ASSERT_TRUE(scene.ok()) << scene.error();
    engine::SceneManager::LoadSceneFromPrefab(*scene, "menu");
    h.StepFrames(2);
    Levelsbase* first = Levelsbase::instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetUniqueCountries().size(), 11u);
    const int loadsAfterFirst = loads;
    const auto pairOrder = first->GetUniqueCountries();

    // The second load brings another Levelsbase. After the frames the first must be the one left,
    // with no further reads and its pair order unchanged.
    engine::SceneManager::LoadSceneFromPrefab(*scene, "menu");
    h.StepFrames(2);
    EXPECT_EQ(Levelsbase::instance(), first);
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<Levelsbase>().size(), 1u);
    EXPECT_EQ(loads, loadsAfterFirst);
    EXPECT_EQ(first->GetUniqueCountries(), pairOrder);
    // The installed lambda refers to locals of this test, so it has to be replaced before they go
    // out of scope.
    Levelsbase::Loader() = CountryContent::ResourceLoader();
}

}  // namespace
}  // namespace quiz
