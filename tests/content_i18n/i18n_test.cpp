// The quiz shows every country and capital through its term-table translation;
// a missing entry shows the raw identifier, and two entries with the same text
// make a question whose options cannot be told apart.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One record of the country table. The line number is kept so that a failure can point into the
// CSV; a field the record lacks stays empty.
struct CountryRow {
  int line = 0;
  std::string identifier;
  std::string capital;
};

// Splits one CSV record; quoted fields may hold commas and doubled quotes.
std::vector<std::string> SplitCsvLine(const std::string& line) {
  // Starting with one empty field and adding one per unquoted comma keeps empty columns in place:
  // "a,,b" gives three fields, and an empty line gives one.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      // Tested before the closing quote, since both begin with the same character. For "a""b" in
      // quotes the pair adds one quote and the extra step skips its second half, giving a"b.
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        fields.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      // Carriage returns outside quotes are dropped below, so with CRLF line ends the last header
      // name still compares equal.
      fields.emplace_back();
    } else if (c != '\r') {
      fields.back() += c;
    }
  }
  return fields;
}

// Reports failure through error and an empty result. On success error is left untouched, so the
// caller must pass in an empty string.
std::vector<CountryRow> ReadCountryTable(std::string* error) {
  const std::string path = GEOQUIZ_ASSET_DIR "/../tools/data/countries.csv";
  std::ifstream in(path);
  if (!in) {
    *error = "cannot open " + path;
    return {};
  }
  std::string line;
  std::getline(in, line);
  const std::vector<std::string> header = SplitCsvLine(line);
  // Columns are found by header name, so their order is free; -1 marks one not found yet.
  int idColumn = -1, capitalColumn = -1;
  for (size_t i = 0; i < header.size(); ++i) {
    if (header[i] == "identifier") idColumn = static_cast<int>(i);
    if (header[i] == "capital") capitalColumn = static_cast<int>(i);
  }
  if (idColumn < 0 || capitalColumn < 0) {
    *error = path + ": header lacks identifier or capital";
    return {};
  }
  std::vector<CountryRow> rows;
  for (int number = 2; std::getline(in, line); ++number) {
    if (line.empty()) continue;
    const std::vector<std::string> fields = SplitCsvLine(line);
    CountryRow row;
    row.line = number;
    // A record too short for a column is kept with an empty field, so the tests report its line
    // instead of losing it.
    if (static_cast<size_t>(idColumn) < fields.size()) row.identifier = fields[idColumn];
    if (static_cast<size_t>(capitalColumn) < fields.size()) row.capital = fields[capitalColumn];
    rows.push_back(row);
  }
  return rows;
}

// The parameter is a language name, which is also the stem of its JSON file. Both tables are read
// again for each test, and a failed ASSERT in SetUp keeps the test body from running.
class TermTableTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    std::string error;
    rows_ = ReadCountryTable(&error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_FALSE(rows_.empty());

    const std::string path = std::string(GEOQUIZ_ASSET_DIR "/i18n/") + GetParam() + ".json";
    std::ifstream in(path);
    ASSERT_TRUE(in) << "cannot open " + path;
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, malformed text yields a discarded value, which is not an object, so the
    // next check reports it with the path.
    const auto json = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    ASSERT_TRUE(json.is_object()) << path << " is not a JSON object";
    for (const auto& [key, value] : json.items()) {
      ASSERT_TRUE(value.is_string()) << path << ": '" << key << "' is not a string";
      terms_[key] = value.get<std::string>();
    }
  }

  // The text shown for an identifier, or empty when there is none.
  std::string Text(const std::string& identifier) const {
    const auto it = terms_.find(identifier);
    return it == terms_.end() ? std::string() : it->second;
  }

  std::vector<CountryRow> rows_;
  std::map<std::string, std::string> terms_;
};

TEST_P(TermTableTest, EveryCountryAndCapitalHasANonEmptyTranslation) {
  for (const CountryRow& row : rows_) {
    EXPECT_FALSE(row.identifier.empty()) << "countries.csv line " << row.line;
    EXPECT_FALSE(row.capital.empty()) << "countries.csv line " << row.line;
    for (const std::string& key : {row.identifier, row.capital}) {
      const std::string text = Text(key);
      // The search finds nothing in an empty text as well as in one of blanks only, so a missing
      // entry fails here too.
      EXPECT_NE(text.find_first_not_of(" \t"), std::string::npos)
          << GetParam() << ": no translation for '" << key << "' (countries.csv line "
          << row.line << ")";
    }
  }
}

TEST_P(TermTableTest, NoTwoCountriesOrTwoCapitalsShareADisplayName) {
  std::map<std::string, std::string> countryOf, capitalOf;
  for (const CountryRow& row : rows_) {
    // emplace keeps the first entry, so on a clash c names the earlier identifier. Empty texts may
    // repeat, as the test above reports them. Countries and capitals have separate maps: a country
    // may share its name with a capital.
    const auto [c, newCountry] = countryOf.emplace(Text(row.identifier), row.identifier);
    EXPECT_TRUE(newCountry || Text(row.identifier).empty())
        << GetParam() << ": '" << row.identifier << "' and '" << c->second << "' both read '"
        << c->first << "'";
    const auto [k, newCapital] = capitalOf.emplace(Text(row.capital), row.capital);
    EXPECT_TRUE(newCapital || Text(row.capital).empty())
        << GetParam() << ": '" << row.capital << "' and '" << k->second << "' both read '"
        << k->first << "'";
  }
}

// A capital with two seats is shown as "Sucre / La Paz": the second seat needs
// a text of its own in every language.
TEST_P(TermTableTest, EverySecondSeatHasATranslation) {
  std::ifstream in(GEOQUIZ_ASSET_DIR "/capital_seats.json");
  ASSERT_TRUE(in) << "assets/capital_seats.json is missing";
  const auto seats = nlohmann::json::parse(in);
  ASSERT_TRUE(seats.is_object());
  EXPECT_FALSE(seats.empty());
  for (const auto& [country, seat] : seats.items()) {
    EXPECT_FALSE(Text(seat.get<std::string>()).empty())
        << GetParam() << ": no translation for '" << seat << "', second seat of " << country;
  }
}

// The last argument turns the language into the test name suffix, so each value must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Languages, TermTableTest,
                         ::testing::Values("English", "Russian", "Spanish", "German", "French",
                                           "Portuguese"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

// Names a player of the language would write otherwise than the reference
// catalogues did, and a capital that moved.
TEST(TermTables, CorrectedNamesReadAsPlayersExpect) {
  struct Case {
    const char* language;
    const char* identifier;
    const char* text;
  };
  const Case cases[] = {
      {"Spanish", "american samoa", "Samoa Americana"},
      {"Russian", "united states of america", "США"},
      {"English", "ciudad de la paz", "Ciudad de la Paz"},
      {"Russian", "ciudad de la paz", "Сьюдад-де-ла-Пас"},
      {"Spanish", "ciudad de la paz", "Ciudad de la Paz"},
      {"German", "ciudad de la paz", "Ciudad de la Paz"},
      {"French", "ciudad de la paz", "Ciudad de la Paz"},
      {"Portuguese", "ciudad de la paz", "Ciudad de la Paz"},
      {"Russian", "la paz", "Ла-Пас"},
  };
  for (const Case& c : cases) {
    std::ifstream in(std::string(GEOQUIZ_ASSET_DIR "/i18n/") + c.language + ".json");
    ASSERT_TRUE(in) << c.language;
    const auto table = nlohmann::json::parse(in);
    // A missing identifier gives an empty string and so fails the comparison instead of throwing.
    EXPECT_EQ(table.value(c.identifier, std::string()), c.text) << c.language << ": " << c.identifier;
  }
}
