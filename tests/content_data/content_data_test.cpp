// Validates the country content the quiz is built from: the six region lists
// with their parallel capital lists, the similar-flags table and the flag
// pictures. A fault here would show up in the game as a question pairing a
// country with another country's capital, a missing flag, or a Country-mode
// question with fewer than four buttons.
//
// ContentData loads everything once; further content checks belong here as
// more TEST_Fs on the same fixture.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "content/flag_sprites.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path kAssetDir = GEOQUIZ_ASSET_DIR;
// Region order the game loads and merges in.
constexpr std::array<std::string_view, 6> kRegions = {"asia", "europe", "africa",
                                                      "sa",   "na",     "oceania"};

// Lower-case letters, with single spaces, '-' and '\'' between letters.
bool IsIdentifier(std::string_view s) {
    auto letter = [](char c) { return c >= 'a' && c <= 'z'; };
    if (s.empty() || !letter(s.front()) || !letter(s.back())) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        if (letter(s[i])) continue;
        if (s[i] != ' ' && s[i] != '-' && s[i] != '\'') return false;
        if (!letter(s[i + 1])) return false;  // safe: the last character is a letter
    }
    return true;
}

struct Region {
    std::string key;
    std::vector<std::string> countries;
    std::vector<std::string> capitals;
};

// Faults in one region's pair of lists, one line each.
std::vector<std::string> RegionProblems(const Region& r) {
    std::vector<std::string> problems;
    if (r.countries.empty()) problems.push_back(r.key + ": no countries");
    if (r.countries.size() != r.capitals.size()) {
        problems.push_back(r.key + ": " + std::to_string(r.countries.size()) + " countries but " +
                           std::to_string(r.capitals.size()) + " capitals");
    }
    std::set<std::string> seen;
    for (const std::string& c : r.countries) {
        if (!IsIdentifier(c)) problems.push_back(r.key + ": bad country identifier '" + c + "'");
        if (!seen.insert(c).second) problems.push_back(r.key + ": '" + c + "' listed twice");
    }
    for (const std::string& c : r.capitals) {
        if (!IsIdentifier(c)) problems.push_back(r.key + ": bad capital identifier '" + c + "'");
    }
    return problems;
}

// Faults in the similar-flags table: every known country needs one entry with
// exactly three distinct other known countries.
std::vector<std::string> SimilarTableProblems(const json& table,
                                              const std::set<std::string>& known) {
    std::vector<std::string> problems;
    if (!table.is_object() || !table.contains("countries") || !table["countries"].is_array()) {
        return {"no \"countries\" array"};
    }
    std::set<std::string> named;
    for (const json& entry : table["countries"]) {
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
            !entry.contains("similarCountries") || !entry["similarCountries"].is_array()) {
            problems.push_back("malformed entry " + entry.dump());
            continue;
        }
        const std::string name = entry["name"];
        if (!known.count(name)) problems.push_back("unknown country '" + name + "'");
        if (!named.insert(name).second) problems.push_back("'" + name + "' has two entries");
        std::set<std::string> others;
        for (const json& s : entry["similarCountries"]) {
            const std::string other = s.is_string() ? s.get<std::string>() : s.dump();
            if (!known.count(other)) problems.push_back(name + ": unknown similar '" + other + "'");
            if (other == name) problems.push_back(name + ": lists itself");
            others.insert(other);
        }
        if (entry["similarCountries"].size() != 3 || others.size() != 3) {
            problems.push_back(name + ": needs 3 distinct similar countries, has " +
                               entry["similarCountries"].dump());
        }
    }
    for (const std::string& k : known) {
        if (!named.count(k)) problems.push_back("no entry for '" + k + "'");
    }
    return problems;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

json ReadJson(const fs::path& path, std::vector<std::string>& errors) {
    std::ifstream in(path);
    if (!in) {
        errors.push_back("cannot open " + path.string());
        return nullptr;
    }
    try {
        return json::parse(in);
    } catch (const json::exception& e) {
        errors.push_back(path.string() + ": " + e.what());
        return nullptr;
    }
}

std::vector<std::string> ReadStringList(const fs::path& path, std::vector<std::string>& errors) {
    const json j = ReadJson(path, errors);
    if (j.is_null()) return {};
    if (!j.is_array()) {
        errors.push_back(path.string() + ": not an array");
        return {};
    }
    std::vector<std::string> out;
    for (const json& item : j) {
        if (!item.is_string()) {
            errors.push_back(path.string() + ": non-string entry " + item.dump());
            continue;
        }
        out.push_back(item.get<std::string>());
    }
    return out;
}

struct Content {
    std::vector<std::string> loadErrors;
    std::vector<Region> regions;  // in kRegions order
    std::set<std::string> countries;
    json similar;
};

std::unique_ptr<Content> LoadContent() {
    auto c = std::make_unique<Content>();
    for (std::string_view key : kRegions) {
        Region r{std::string(key), {}, {}};
        r.countries = ReadStringList(kAssetDir / (r.key + "_countries.json"), c->loadErrors);
        r.capitals = ReadStringList(kAssetDir / (r.key + "_capitals.json"), c->loadErrors);
        c->countries.insert(r.countries.begin(), r.countries.end());
        c->regions.push_back(std::move(r));
    }
    c->similar = ReadJson(kAssetDir / "countries4.json", c->loadErrors);
    return c;
}

// Width and height from a PNG's header; nullopt when the file is no PNG.
std::optional<std::pair<uint32_t, uint32_t>> PngSize(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[24] = {};
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return std::nullopt;
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(std::begin(kSignature), std::end(kSignature), head)) return std::nullopt;
    auto be32 = [&](int at) {
        return uint32_t(head[at]) << 24 | uint32_t(head[at + 1]) << 16 |
               uint32_t(head[at + 2]) << 8 | uint32_t(head[at + 3]);
    };
    return std::pair{be32(16), be32(20)};
}

// The country table the lists are generated from, as rows of named fields.
// Quoted fields may hold commas and doubled quotes.
std::vector<std::map<std::string, std::string>> ReadCsv(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::vector<std::string>> records;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields(1);
        bool quoted = false;
        for (size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            if (c == '"' && quoted && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = !quoted;
            } else if (c == ',' && !quoted) {
                fields.emplace_back();
            } else if (c != '\r') {
                fields.back() += c;
            }
        }
        records.push_back(std::move(fields));
    }
    std::vector<std::map<std::string, std::string>> rows;
    for (size_t r = 1; r < records.size(); ++r) {
        std::map<std::string, std::string> row;
        for (size_t i = 0; i < records[0].size() && i < records[r].size(); ++i) {
            row[records[0][i]] = records[r][i];
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

// The checks themselves must catch the faults they are meant for.
TEST(ContentChecks, RegionProblemsFindBrokenLists) {
    struct Case {
        const char* what;
        Region region;
        size_t problems;
    };
    const Case cases[] = {
        {"sound lists",
         {"x", {"spain", "cote d'ivoire", "guinea-bissau"}, {"madrid", "yamoussoukro", "bissau"}},
         0},
        {"capital missing", {"x", {"spain", "france"}, {"madrid"}}, 1},
        {"country twice", {"x", {"spain", "spain"}, {"madrid", "madrid"}}, 1},
        {"empty region", {"x", {}, {}}, 1},
        {"upper case", {"x", {"Spain"}, {"madrid"}}, 1},
        {"accent", {"x", {"spain"}, {"bras\xc3\xadlia"}}, 1},
        {"double space", {"x", {"costa  rica"}, {"san jose"}}, 1},
        {"trailing dash", {"x", {"guinea-"}, {"bissau"}}, 1},
        {"empty capital", {"x", {"spain"}, {""}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RegionProblems(c.region).size(), c.problems) << Join(RegionProblems(c.region));
    }
}

TEST(ContentChecks, SimilarTableProblemsFindBrokenEntries) {
    const std::set<std::string> known = {"chad", "romania", "andorra", "moldova"};
    const json good = json::parse(R"({"countries": [
      {"name": "chad", "similarCountries": ["romania", "andorra", "moldova"]},
      {"name": "romania", "similarCountries": ["chad", "andorra", "moldova"]},
      {"name": "andorra", "similarCountries": ["chad", "romania", "moldova"]},
      {"name": "moldova", "similarCountries": ["chad", "romania", "andorra"]}]})");
    EXPECT_EQ(SimilarTableProblems(good, known), std::vector<std::string>{});

    struct Case {
        const char* what;
        int entry;  // index of the entry to replace, or -1 to append
        const char* replacement;
    };
    const Case cases[] = {
        {"lists itself", 0,
         R"({"name": "chad", "similarCountries": ["chad", "andorra", "moldova"]})"},
        {"only two", 0, R"({"name": "chad", "similarCountries": ["romania", "andorra"]})"},
        {"repeat", 0, R"({"name": "chad", "similarCountries": ["romania", "romania", "moldova"]})"},
        {"unknown similar", 0,
         R"({"name": "chad", "similarCountries": ["romania", "andorra", "mali"]})"},
        {"unknown name", -1,
         R"({"name": "mali", "similarCountries": ["chad", "andorra", "moldova"]})"},
        {"name twice", -1,
         R"({"name": "chad", "similarCountries": ["romania", "andorra", "moldova"]})"},
        {"entry missing", 3,
         R"({"name": "chad", "similarCountries": ["romania", "andorra", "moldova"]})"},
        {"malformed", 1, R"({"name": "romania", "similar": ["chad", "andorra", "moldova"]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json broken = good;
        if (c.entry < 0) {
            broken["countries"].push_back(json::parse(c.replacement));
        } else {
            broken["countries"][c.entry] = json::parse(c.replacement);
        }
        EXPECT_FALSE(SimilarTableProblems(broken, known).empty());
    }
    EXPECT_FALSE(SimilarTableProblems(json::array(), known).empty());
}

class ContentData : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { content_ = LoadContent(); }
    static void TearDownTestSuite() { content_.reset(); }

    void SetUp() override { ASSERT_EQ(Join(content_->loadErrors), ""); }

    static const Content& content() { return *content_; }
    static const Region& region(std::string_view key) {
        for (const Region& r : content_->regions) {
            if (r.key == key) return r;
        }
        throw std::out_of_range(std::string(key));
    }

  private:
    static inline std::unique_ptr<Content> content_;
};

TEST_F(ContentData, RegionListsLineUp) {
    for (const Region& r : content().regions) {
        EXPECT_EQ(Join(RegionProblems(r)), "");
    }
}

// The game pairs a country listed in two regions with the capital of the
// first; both lists must agree on it, and no two countries may share a
// capital or a Capital-mode question would have two right answers.
TEST_F(ContentData, EachCountryHasOneCapitalAndCapitalsAreDistinct) {
    std::map<std::string, std::string> capitalOf;
    std::map<std::string, std::string> countryOf;
    for (const Region& r : content().regions) {
        for (size_t i = 0; i < r.countries.size() && i < r.capitals.size(); ++i) {
            const std::string& country = r.countries[i];
            const std::string& capital = r.capitals[i];
            auto [it, added] = capitalOf.emplace(country, capital);
            EXPECT_EQ(it->second, capital) << country << " in " << r.key;
            if (added) {
                auto [owner, fresh] = countryOf.emplace(capital, country);
                EXPECT_TRUE(fresh)
                    << capital << " is the capital of " << owner->second << " and " << country;
            }
        }
    }
}

TEST_F(ContentData, CountriesSitWhereAPlayerExpects) {
    const std::map<std::string, std::set<std::string>> expected = {
        {"russia", {"europe", "asia"}},
        {"turkey", {"europe", "asia"}},
        {"egypt", {"africa"}},
        {"kazakhstan", {"asia"}},
        {"panama", {"na"}},
        {"cuba", {"na"}},
        {"greenland", {"na"}},
        {"trinidad and tobago", {"na"}},
        {"australia", {"oceania"}},
        {"brazil", {"sa"}},
        {"spain", {"europe"}},
        {"united states of america", {"na"}},
    };
    for (const auto& [country, regions] : expected) {
        std::set<std::string> found;
        for (const Region& r : content().regions) {
            if (std::find(r.countries.begin(), r.countries.end(), country) != r.countries.end()) {
                found.insert(r.key);
            }
        }
        EXPECT_EQ(found, regions) << country;
    }
}

TEST_F(ContentData, EveryCountryHasAFlagAtEverySizeAndNoFlagIsStray) {
    const fs::path dir = kAssetDir / "flags";
    for (const std::string& country : content().countries) {
        std::optional<std::pair<uint32_t, uint32_t>> smallest;
        for (const quiz::FlagSize& flagSize : quiz::kFlagSizes) {
            const uint32_t height = uint32_t(flagSize.height);
            const auto size = PngSize(dir / flagSize.folder / ("flag_" + country + ".png"));
            if (!size) {
                ADD_FAILURE() << "no " << height << " px PNG flag for " << country;
                continue;
            }
            // Flags share a height and keep their own width, so a flag squeezed to
            // another shape or drawn empty stands out.
            EXPECT_EQ(size->second, height) << country;
            EXPECT_GE(size->first, height * 3 / 4) << country;  // Nepal is the narrowest
            EXPECT_LE(size->first, height * 3) << country;      // Qatar is the widest
            // Every size has the proportions of the smallest, to the rounding of a pixel.
            if (!smallest) {
                smallest = size;
            } else {
                const double expected = double(smallest->first) * height / smallest->second;
                EXPECT_NEAR(double(size->first), expected, double(height) / smallest->second)
                    << country << " at " << height << " px";
            }
        }
    }
    for (const quiz::FlagSize& flagSize : quiz::kFlagSizes) {
        for (const auto& file : fs::directory_iterator(dir / flagSize.folder)) {
            const std::string name = file.path().filename().string();
            if (file.path().extension() != ".png") continue;
            const std::string id = name.substr(5, name.size() - 9);
            EXPECT_TRUE(name.rfind("flag_", 0) == 0 && content().countries.count(id))
                << "flag of no listed country: " << flagSize.folder << name;
        }
    }
}

// The lists are generated from the country table; an edit of the table that
// was never regenerated leaves the game with stale lists.
TEST_F(ContentData, ListsMatchTheCountryTable) {
    const auto rows = ReadCsv(kAssetDir.parent_path() / "tools" / "data" / "countries.csv");
    ASSERT_FALSE(rows.empty());
    std::map<std::string, std::set<std::pair<std::string, std::string>>> expected;
    for (const auto& row : rows) {
        std::istringstream regions(row.at("regions"));
        for (std::string key; regions >> key;) {
            expected[key].emplace(row.at("identifier"), row.at("capital"));
        }
    }
    for (const Region& r : content().regions) {
        std::set<std::pair<std::string, std::string>> listed;
        for (size_t i = 0; i < r.countries.size() && i < r.capitals.size(); ++i) {
            listed.emplace(r.countries[i], r.capitals[i]);
        }
        std::vector<std::string> differences;
        for (const auto& [country, capital] : expected[r.key]) {
            if (!listed.count({country, capital}))
                differences.push_back("missing " + country + " / " + capital);
        }
        for (const auto& [country, capital] : listed) {
            if (!expected[r.key].count({country, capital}))
                differences.push_back("extra " + country + " / " + capital);
        }
        EXPECT_EQ(Join(differences), "") << r.key << ": run tools/build_lists.py";
    }
}

TEST_F(ContentData, SimilarFlagsGiveEveryCountryThreeOthers) {
    EXPECT_EQ(Join(SimilarTableProblems(content().similar, content().countries)), "");
}

// Capitals checked against current references. Equatorial Guinea moved its
// capital to Ciudad de la Paz in 2026; the countries whose capital has two
// recognised seats keep the first as their answer and the second as a seat the
// learn card names, and no such seat (nor a former capital) is any country's
// capital, so a Capital question can never offer one as a wrong answer.
TEST_F(ContentData, CapitalsAndSecondSeatsAreCurrent) {
    std::map<std::string, std::string> capitalOf;
    std::set<std::string> capitals;
    for (const Region& r : content().regions) {
        for (size_t i = 0; i < r.countries.size() && i < r.capitals.size(); ++i) {
            capitalOf.emplace(r.countries[i], r.capitals[i]);
            capitals.insert(r.capitals[i]);
        }
    }
    const std::map<std::string, std::string> expected = {{"equatorial guinea", "ciudad de la paz"},
                                                         {"bolivia", "sucre"},
                                                         {"eswatini", "mbabane"},
                                                         {"sri lanka", "colombo"}};
    for (const auto& [country, capital] : expected) EXPECT_EQ(capitalOf[country], capital) << country;

    std::ifstream in(kAssetDir / "capital_seats.json");
    ASSERT_TRUE(in);
    const json seats = json::parse(in);
    const std::map<std::string, std::string> expectedSeats = {
        {"bolivia", "la paz"}, {"eswatini", "lobamba"}, {"sri lanka", "sri jayawardenepura kotte"}};
    EXPECT_EQ(seats.get<decltype(expectedSeats)>(), expectedSeats);
    for (const auto& [country, seat] : expectedSeats) EXPECT_EQ(capitals.count(seat), 0u) << seat;
    EXPECT_EQ(capitals.count("malabo"), 0u);

    // Every other capital of the country table, too.
    for (const auto& row : ReadCsv(kAssetDir.parent_path() / "tools" / "data" / "countries.csv")) {
        std::istringstream others(row.at("other_capitals"));
        for (std::string other; std::getline(others, other, '|');)
            EXPECT_EQ(capitals.count(other), 0u) << other << ", other capital of " << row.at("identifier");
    }
}

// Look-alike sets corrected by eye on the contact sheet: each country gets the
// flags that share its layout and colours, never ones that merely share a colour.
TEST_F(ContentData, LookAlikeFlagsShareTheLayout) {
    struct Case {
        const char* country;
        std::vector<std::string> offered;      // all of these
        std::vector<std::string> notOffered;   // none of these
    };
    const Case cases[] = {
        {"malta", {"qatar", "madagascar"}, {"vatican city", "monaco"}},
        {"bahrain", {"malta", "qatar"}, {"austria"}},
        {"eswatini", {"uganda", "lesotho"}, {"colombia"}},
        {"estonia", {"argentina"}, {"finland"}},
    };
    std::map<std::string, std::set<std::string>> similar;
    for (const auto& entry : content().similar.at("countries"))
        for (const auto& s : entry.at("similarCountries"))
            similar[entry.at("name").get<std::string>()].insert(s.get<std::string>());
    for (const Case& c : cases) {
        const auto& set = similar[c.country];
        for (const auto& s : c.offered) EXPECT_EQ(set.count(s), 1u) << c.country << " lacks " << s;
        for (const auto& s : c.notOffered) EXPECT_EQ(set.count(s), 0u) << c.country << " offers " << s;
    }
}
