// Checks the shipped data assets against each other: settings, per-language
// content, country lists, sprites and sounds. A broken asset shows up here
// instead of as an empty screen or a silent button in the game.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "loading/localized_text.h"
#include "play/board_letters.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The path comes from a macro set by the build, so the tests do not depend on the working
// directory.
const fs::path kAssets = GEOQUIZ_ASSET_DIR;

// Joined with a mode to form a category key such as "europe_Flag".
const std::array<const char*, 7> kRegions = {"all", "europe", "asia", "africa",
                                             "na", "sa", "oceania"};
// The regions with a country file of their own. "all" is absent because its count is worked out
// from these six.
const std::array<const char*, 6> kListRegions = {"asia", "europe", "africa",
                                                 "sa", "na", "oceania"};
const std::array<const char*, 5> kModes = {"Flag", "Capital", "Country", "Letters", "Map"};

// Text keys 0..77; 62 ("empty") is the one key whose text is empty on purpose.
constexpr int kTextKeyCount = 78;
constexpr int kEmptyKey = 62;
// The text under this key has to contain the {{category}} placeholder.
constexpr int kSharingTextKey = 33;
// Slots run from 0 to 10, and the game settings need a colour for each.
constexpr int kThemeColorSlots = 11;

// A missing or malformed file is recorded as a failure and comes back as a null value, so the
// calling test goes on. Indexing a non-const null by key gives another null, and looping over that
// runs zero times.
json ReadJson(const fs::path& path) {
  std::ifstream in(path);
  if (!in) {
    ADD_FAILURE() << "cannot open " << path;
    return json();
  }
  // With exceptions off, a syntax error yields a discarded value, which has to be tested for
  // before use.
  json j = json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) {
    ADD_FAILURE() << "not valid JSON: " << path;
    return json();
  }
  return j;
}

// Returns at most n bytes. A shorter file gives what it has and a missing one gives an empty
// vector, so callers check the size before reading fields.
std::vector<uint8_t> ReadHead(const fs::path& path, size_t n) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes(n);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(n));
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

// Most significant byte first, as PNG stores numbers: 00 00 01 00 is 256. The caller must make
// sure that four bytes exist from at.
uint32_t Be32(const std::vector<uint8_t>& b, size_t at) {
  return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) |
         uint32_t{b[at + 3]};
}
// Least significant byte first, as WAV stores numbers: hex 22 56 00 00 is 0x5622, or 22050. It
// needs four bytes from at.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t{b[at]} | (uint32_t{b[at + 1]} << 8) | (uint32_t{b[at + 2]} << 16) |
         (uint32_t{b[at + 3]} << 24);
}
uint16_t Le16(const std::vector<uint8_t>& b, size_t at) {
  // The bytes are widened to int for the shift, so the sum is cast back to 16 bits.
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

struct PngSize {
  bool ok = false;
  uint32_t width = 0;
  uint32_t height = 0;
};

// A PNG starts with an 8-byte signature, then the length and type of its first chunk at 8 and 12,
// then width at 16 and height at 20. Those 24 bytes are all that is read, so damage further on is
// not noticed here.
PngSize ReadPngSize(const fs::path& path) {
  static const uint8_t kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  auto b = ReadHead(path, 24);
  if (b.size() < 24 || !std::equal(kSig, kSig + 8, b.begin())) return {};
  return {true, Be32(b, 16), Be32(b, 20)};
}

// How many questions the game generates for each region: one per country of
// the region's list; "all" draws from every list with repeats dropped.
std::map<std::string, size_t> QuestionCounts() {
  std::map<std::string, size_t> counts;
  std::set<std::string> all;
  for (const char* region : kListRegions) {
    json list = ReadJson(kAssets / (std::string(region) + "_countries.json"));
    // An unreadable list leaves its region out of the map, and the category test notices the short
    // map.
    if (!list.is_array()) continue;
    counts[region] = list.size();
    // A country listed under both asia and europe adds one to each of those counts, but just one
    // to "all".
    for (const auto& c : list) all.insert(c.get<std::string>());
  }
  counts["all"] = all.size();
  return counts;
}

class ContentAssetsTest : public ::testing::Test {
 protected:
  // Runs once for the whole suite, so the language list is read a single time and shared by its
  // tests.
  static void SetUpTestSuite() {
    loading_ = new json(ReadJson(kAssets / "details/settings/Loading.json"));
    if (loading_->is_object()) {
      for (const auto& loc : (*loading_)["localizations"]) {
        // File order is kept, because the first language has a special role. An entry without a
        // filename becomes an empty string.
        languages_.push_back(loc.value("filename", ""));
      }
    }
  }
  static void TearDownTestSuite() {
    // The static pointer is cleared as well as deleted, so a repeated run of the suite starts from
    // the same state.
    delete loading_;
    loading_ = nullptr;
    languages_.clear();
  }
  static json Content(const std::string& language) {
    return ReadJson(kAssets / "details/localizations" / (language + ".json"));
  }

  static json* loading_;
  static std::vector<std::string> languages_;
};

json* ContentAssetsTest::loading_ = nullptr;
std::vector<std::string> ContentAssetsTest::languages_;

TEST_F(ContentAssetsTest, EveryOfferedLanguageHasContentFlagAndStartupTexts) {
  // Stops the test when the list is empty, since front() below needs an element.
  ASSERT_FALSE(languages_.empty()) << "Loading.json offers no language";
  EXPECT_EQ(languages_.front(), "english") << "a first start uses the first language";
  std::set<std::string> seen;
  for (const auto& loc : (*loading_)["localizations"]) {
    const std::string key = loc.value("filename", "");
    SCOPED_TRACE(key);
    // insert reports false when the key was already there.
    EXPECT_TRUE(seen.insert(key).second) << "language listed twice";
    EXPECT_FALSE(loc.value("name", "").empty());
    EXPECT_TRUE(fs::is_regular_file(kAssets / "details/localizations" / (key + ".json")))
        << "no content asset";
    EXPECT_TRUE(ReadPngSize(kAssets / "details/flags" / (key + ".png")).ok) << "no flag";

    const json& m = loc["messages"];
    for (const char* field : {"defaultLoadingBarMessage", "startingMessage", "errorPopupTitle",
                              "errorPopupReload", "errorPopupQuit"}) {
      EXPECT_FALSE(m.value(field, "").empty()) << field;
    }
    // The loading screen picks a step's texts by its type: index must equal type.
    const json& steps = m["localizedLoadingSteps"];
    // A wrong count ends the test, since the loop would then judge the wrong set of steps.
    ASSERT_EQ(steps.size(), 5u);
    for (size_t i = 0; i < steps.size(); ++i) {
      // A step without a type reads as -1, which matches no index and so fails.
      EXPECT_EQ(steps[i].value("type", -1), static_cast<int>(i));
      EXPECT_FALSE(steps[i].value("loadingMessage", "").empty()) << "step " << i;
      EXPECT_FALSE(steps[i].value("errorMessage", "").empty()) << "step " << i;
    }
  }
}

TEST_F(ContentAssetsTest, EveryTextKeyHasOneRenderableText) {
  for (const auto& language : languages_) {
    SCOPED_TRACE(language);
    json content = Content(language);
    std::map<int, std::string> texts;
    for (const auto& item : content["gameItems"]) {
      const int key = item.value("key", -1);
      // emplace keeps the first text and reports false for a repeat. Items without a key all read
      // as -1, so two of them also count as a repeat.
      EXPECT_TRUE(texts.emplace(key, item.value("value", "")).second) << "key twice: " << key;
    }
    for (int key = 0; key < kTextKeyCount; ++key) {
      auto it = texts.find(key);
      if (it == texts.end()) {
        ADD_FAILURE() << "missing text key " << key;
        // The failure is recorded and the loop goes on, so one run lists all the missing keys of a
        // language.
        continue;
      }
      const std::string& text = it->second;
      if (key != kEmptyKey) {
        EXPECT_FALSE(text.empty()) << "empty text for key " << key;
      }
      // An unclosed placeholder cannot be rendered.
      for (size_t at = text.find("{{"); at != std::string::npos; at = text.find("{{", at + 2)) {
        EXPECT_NE(text.find("}}", at), std::string::npos) << "unclosed placeholder, key " << key;
      }
    }
    // A missing key gives an empty string here, which fails the search as well.
    EXPECT_NE(texts[kSharingTextKey].find("{{category}}"), std::string::npos);

    // Letters answers are spelled in the language itself: every filler is one
    // lower-case letter of the language's own alphabet.
    ASSERT_FALSE(content["randomLetters"].empty());
    for (const auto& letter : content["randomLetters"]) {
      const std::string s = letter.get<std::string>();
      // Glyphs are counted, not bytes, because a letter outside ASCII takes several bytes in
      // UTF-8. A letter that lower-casing would change is refused too.
      EXPECT_TRUE(quiz::GlyphCount(s) == 1 && quiz::IsBoardLetter(s) && quiz::ToLowerUtf8(s) == s)
          << "filler '" << s << "'";
    }
  }
}

TEST_F(ContentAssetsTest, CategoriesMatchTheQuestionsTheGameGenerates) {
  const auto counts = QuestionCounts();
  // Six lists plus "all" make seven. A missing one has to stop the test here, because counts.at
  // below would throw for it.
  ASSERT_EQ(counts.size(), kRegions.size()) << "a country list is missing";
  for (const auto& language : languages_) {
    SCOPED_TRACE(language);
    json content = Content(language);
    std::map<std::string, json> byKey;
    for (const auto& cat : content["tasksData"]) {
      const std::string key = cat.value("folderName", "");
      // The first category under a key is kept and a repeat is reported, so the checks below look
      // at one category per key.
      EXPECT_TRUE(byKey.emplace(key, cat).second) << "category twice: " << key;
    }
    for (const char* region : kRegions) {
      for (const char* mode : kModes) {
        const std::string key = std::string(region) + "_" + mode;
        SCOPED_TRACE(key);
        auto it = byKey.find(key);
        if (it == byKey.end()) {
          ADD_FAILURE() << "category missing";
          continue;
        }
        const json& cat = it->second;
        // Menus translate "ui_" + the lower-cased mode word: it stays untranslated.
        EXPECT_EQ(cat.value("localizedName", ""), mode);
        // One level per country: a region listing 11 countries needs 11 levels in each of its five
        // modes.
        EXPECT_EQ(cat["Levels"].size(), counts.at(region));
        const bool letters = std::string(mode) == "Letters";
        // Letters questions meet every picture mode but four pictures early in a
        // run (each country has one picture); the other modes show plain flags.
        EXPECT_EQ(cat.value("useMixedTypes", false), letters);
        std::set<int> modes;
        for (const auto& level : cat["Levels"]) {
          // Collects the picture modes met at index 4 or below. A level without an index counts as
          // 0, and one without a gameType adds -1, which makes the set differ from the expected
          // one.
          if (level.value("index", 0) <= 4) modes.insert(level.value("gameType", -1));
          if (!letters) {
            EXPECT_EQ(level.value("gameType", -1), 0);
          }
        }
        // Comparing whole sets catches both a mode that never comes up early and one that does not
        // belong there.
        const std::set<int> expected = letters ? std::set<int>{0, 1, 2, 3} : std::set<int>{0};
        EXPECT_EQ(modes, expected);
        for (const auto& level : cat["Levels"]) {
          // More than two wrong answers is what makes a level multiple-choice.
          const size_t wrong = level["wrongAnswers"].size();
          if (letters) {
            // A wrong answer on a Letters question would be a data error even below the
            // multiple-choice limit, so the count has to be exactly zero.
            EXPECT_EQ(wrong, 0u) << level.value("rightAnswer", "");
          } else {
            EXPECT_GT(wrong, 2u) << level.value("rightAnswer", "");
          }
        }
      }
    }
    // Seven regions times five modes give 35. The loops above find missing keys, and this finds
    // surplus ones.
    EXPECT_EQ(byKey.size(), kRegions.size() * kModes.size()) << "unexpected extra categories";
  }
}

// Sprites the code loads by name, plus the shared frames the templates use.
const char* const kSprites[] = {
    "_ui/home-on",         "_ui/home-off",        "_ui/settings-on",
    "_ui/settings-off",    "_ui/training-on",     "_ui/training-off",
    "_mainmenu/star-on",   "_mainmenu/star-off",  "_categories/star_on_light",
    "_categories/icon_mode_flag",                 "_categories/icon_mode_country",
    "_categories/icon_mode_capital",              "_categories/icon_mode_letters",
    "_categories/icon_mode_map",
    "_ui/button",          "_ui/panel",           "_ui/round_rect",
    "_ui/circle",          "_ui/loading_frame",   "_ui/loading_fill",
    "_ui/letter_tile",     "_ui/coin",            "_ui/hint_one_option",
    "_ui/hint_two_options", "_ui/hint_chance",    "_ui/hint_bet",
    "_ui/hint_one_letter", "_ui/hint_excess",     "_ui/hint_complete",
    "_ui/aim",             "_ui/pixelate",        "_ui/plank",
    "_ui/spatula",         "_ui/film",            "_ui/brush",
    "_ui/background",      "_ui/back",            "_ui/menu",
    "_ui/close",           "_ui/lock",            "_ui/check",
    "_ui/backspace",
};

TEST(SpriteAssets, NamedSpritesExist) {
  // Expectations do not stop the loop, so one run names all the sprites that are missing.
  for (const char* path : kSprites) {
    EXPECT_TRUE(ReadPngSize(kAssets / (std::string(path) + ".png")).ok)
        << "missing or not a PNG: " << path;
  }
}

TEST(SpriteAssets, EverySliceBorderLeavesAMiddleToStretch) {
  size_t sliced = 0;
  for (const auto& entry : fs::recursive_directory_iterator(kAssets)) {
    const std::string file = entry.path().filename().string();
    const std::string suffix = ".meta.json";
    // Keeps names that end in the suffix and have something before it. The length test comes first
    // because the subtraction in compare would wrap around for a shorter name.
    if (file.size() <= suffix.size() || file.compare(file.size() - suffix.size(), suffix.size(),
                                                     suffix) != 0) {
      continue;
    }
    ++sliced;
    // "button.meta.json" loses its suffix and becomes "button.png" in the same folder.
    const fs::path png = entry.path().parent_path() /
                         (file.substr(0, file.size() - suffix.size()) + ".png");
    SCOPED_TRACE(png.string());
    const PngSize size = ReadPngSize(png);
    // Without a size the border comparison has no meaning, so the test ends here.
    ASSERT_TRUE(size.ok) << "meta file without its picture";
    json meta = ReadJson(entry.path());
    ASSERT_TRUE(meta.contains("border") && meta["border"].size() == 4);
    const auto& b = meta["border"];  // left, bottom, right, top
    // The sum has to be strictly smaller: with a width of 20, borders of 10 and 10 leave nothing
    // to stretch, while 10 and 9 leave one column.
    EXPECT_LT(b[0].get<uint32_t>() + b[2].get<uint32_t>(), size.width);
    EXPECT_LT(b[1].get<uint32_t>() + b[3].get<uint32_t>(), size.height);
  }
  // If the search found no meta files, the loop would check nothing and the test would pass empty.
  EXPECT_GT(sliced, 0u) << "no sliced sprite found";
}

TEST(SpriteAssets, GameSettingsReferToExistingPicturesAndFillEveryColourSlot) {
  json game = ReadJson(kAssets / "details/settings/Game.json");
  // An absent name becomes an empty string, which leads to a file called ".png" and is reported
  // unless such a picture exists.
  std::vector<std::string> refs = {game.value("pen", ""),
                                   game.value("backgroundIfWithoutImage", "")};
  for (const auto& p : game["inAppProducts"]) refs.push_back(p.value("icon", ""));
  for (const auto& ref : refs) {
    EXPECT_TRUE(ReadPngSize(kAssets / (ref + ".png")).ok) << "settings name '" << ref << "'";
  }
  std::set<int> slots;
  // A colour without a key goes in as -1, outside the slots checked below, so it cannot fill one.
  for (const auto& c : game["colors"]) slots.insert(c.value("key", -1));
  for (int slot = 0; slot < kThemeColorSlots; ++slot) {
    EXPECT_TRUE(slots.count(slot)) << "no palette colour for slot " << slot;
  }
  // The level screen cannot start without at least one level colour.
  EXPECT_FALSE(game["levelColors"].empty());
}

TEST(SoundAssets, EveryEffectAndTheMusicAreMono16Bit22kWav) {
  for (const char* name : {"blup", "menus", "coins", "delete", "wrong", "trill", "error",
                           "finish", "firework", "pixelate", "start", "startAim", "shot", "miss",
                           "music"}) {
    SCOPED_TRACE(name);
    // 44 bytes is the length of a plain WAV header with a 16-byte format chunk followed directly
    // by the data chunk. The fixed offsets below rely on that layout, so a file with extra chunks
    // before the data would be misread.
    auto h = ReadHead(kAssets / "sounds" / (std::string(name) + ".wav"), 44);
    if (h.size() < 44) {
      ADD_FAILURE() << "missing or truncated";
      // The reads below index into the header without checks of their own, so a short one has to
      // be skipped.
      continue;
    }
    EXPECT_EQ(std::string(h.begin(), h.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(h.begin() + 8, h.begin() + 12), "WAVE");
    EXPECT_EQ(Le16(h, 20), 1) << "PCM";
    EXPECT_EQ(Le16(h, 22), 1) << "channels";
    EXPECT_EQ(Le32(h, 24), 22050u) << "rate";
    EXPECT_EQ(Le16(h, 34), 16) << "bits";
    // Offset 40 holds the byte length of the data chunk, so a file with a header but no sound
    // fails here.
    EXPECT_GT(Le32(h, 40), 0u) << "no samples";
  }
}

// Sprite and sound names written out in templates, scenes and game code. Names
// built at run time ("flags/flag_" + id, hint icons by enum) are checked elsewhere.
struct NamedAssets {
  std::set<std::string> sprites, sounds;
};

// Adds to the sets it is given, so names from many files pile up in one NamedAssets and repeats
// collapse.
void CollectNames(const std::string& text, NamedAssets& into) {
  // The closing quote has to follow the name directly, and the name needs at least one character.
  // "_ui/" joined to a variable is therefore not taken for a sprite.
  static const std::regex sprite(R"re("(_(?:ui|mainmenu|categories)/[A-Za-z0-9_\-]+)")re");
  // Matches any call whose name ends in Sound and whose first argument is a literal, so
  // PlayGameSound and MenuSound both count. A variable as first argument does not match.
  static const std::regex sound(R"re((?:Sound|playSound)\(\s*"([A-Za-z]+)")re");
  for (std::sregex_iterator it(text.begin(), text.end(), sprite), end; it != end; ++it)
    into.sprites.insert((*it)[1]);
  for (std::sregex_iterator it(text.begin(), text.end(), sound), end; it != end; ++it)
    into.sounds.insert((*it)[1]);
}

// The JSON key plays no part: "loseman" yields a sprite as "sprite" does. "_ui" without a slash,
// the joined name and PlaySound(name) have to be ignored.
TEST(NamedAssetScan, FindsLiteralNamesOnly) {
  NamedAssets found;
  CollectNames(R"({"sprite": "_ui/coin", "loseman": "_ui/heart-off", "text": "_ui"})", found);
  CollectNames(R"(PlayGameSound("startAim", 0.2f); MenuSound("blup"); sounds->PlaySound(name);
                  Load<Sprite>("_categories/icon_mode_flag"); Load<Sprite>("_ui/" + name);)",
               found);
  EXPECT_EQ(found.sprites,
            (std::set<std::string>{"_ui/coin", "_ui/heart-off", "_categories/icon_mode_flag"}));
  EXPECT_EQ(found.sounds, (std::set<std::string>{"startAim", "blup"}));
}

TEST(NamedAssetScan, EverySpriteAndSoundNamedByTemplatesScenesOrCodeExists) {
  NamedAssets named;
  // The source folder is expected next to the assets folder.
  const fs::path source = kAssets.parent_path() / "src";
  // The tests folder is not among the roots, so the made-up snippets in the test above are not
  // collected as real names.
  for (const fs::path& root : {kAssets / "templates", kAssets / "scenes", source}) {
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      const auto ext = entry.path().extension();
      // Templates and scenes are JSON and the code is .cpp and .h. Directories and other file
      // types are passed over.
      if (!entry.is_regular_file() || (ext != ".json" && ext != ".cpp" && ext != ".h")) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      CollectNames(text.str(), named);
    }
  }
  // Should the patterns or folders stop matching, both sets would be empty and the loops below
  // would pass without checking anything.
  EXPECT_FALSE(named.sprites.empty());
  EXPECT_FALSE(named.sounds.empty());
  for (const auto& sprite : named.sprites)
    EXPECT_TRUE(ReadPngSize(kAssets / (sprite + ".png")).ok) << "no picture for " << sprite;
  // Sounds are checked just for existence here, while a sprite also has to start with a PNG
  // header.
  for (const auto& sound : named.sounds)
    EXPECT_TRUE(fs::exists(kAssets / "sounds" / (sound + ".wav"))) << "no sound for " << sound;
}

}  // namespace
