// Every country of the shipped lists makes a Letters question the player can
// answer, in every language the game ships: the board spells the translated
// name, each of its letters has a tile, and the fillers are the language's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/services/translation.h"
#include "loading/localized_text.h"
#include "play/board_letters.h"
#include "play/level_state_controller.h"
#include "core/title_case.h"

namespace quiz {
namespace {

using nlohmann::json;

json ReadAsset(const std::string& relative) {
    std::ifstream in(std::string(GEOQUIZ_ASSET_DIR) + "/" + relative);
    return json::parse(in);
}

std::string ReadText(const std::string& relative) {
    std::ifstream in(std::string(GEOQUIZ_ASSET_DIR) + "/" + relative);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> AllCountries() {
    std::set<std::string> ids;
    for (const char* region : {"europe", "asia", "africa", "na", "sa", "oceania"}) {
        const json list = ReadAsset(std::string(region) + "_countries.json");
        for (const auto& id : list) ids.insert(id.get<std::string>());
    }
    return {ids.begin(), ids.end()};
}

TEST(LettersEveryCountry, EveryCountryIsAnswerableInEveryLanguage) {
    // Characters that stand pre-filled between the letters.
    const std::set<std::string> separators = {" ", "-", "'", ".", "\u2014"};
    const auto countries = AllCountries();
    ASSERT_GT(countries.size(), 200u);
    const std::pair<const char*, const char*> languages[] = {{"English", "english"}, {"Russian", "russian"},
                                                             {"Spanish", "spanish"}, {"German", "german"},
                                                             {"French", "french"},   {"Portuguese", "portuguese"}};
    for (const auto& [table, content] : languages) {
        SCOPED_TRACE(table);
        ASSERT_TRUE(engine::Translation::LoadTable(table, ReadText(std::string("i18n/") + table + ".json")).ok());
        engine::Translation::SetLanguage(table);
        const json asset = ReadAsset(std::string("details/localizations/") + content + ".json");
        std::vector<std::string> fillers;
        for (const auto& l : asset.at("randomLetters")) fillers.push_back(l.get<std::string>());
        std::set<std::string> alphabet;
        for (const auto& f : fillers) alphabet.insert(TileFace(f));

        for (const auto& id : countries) {
            ASSERT_TRUE(engine::Translation::Has(id)) << id;
            const std::string name = ShownName(id);
            ASSERT_EQ(name, engine::Translation::Get(id)) << "shown as its translator wrote it";
            std::vector<std::string> answer;  // what the player enters, as tile faces
            for (const auto& g : SplitGlyphs(TileFace(name))) {
                EXPECT_TRUE(IsBoardLetter(g) || separators.count(g)) << name << ": '" << g << "' cannot be laid out";
                if (g != " ") answer.push_back(g);
            }
            std::string noSpaces;
            for (const auto& g : answer) noSpaces += g;

            engine::Random::InitState(static_cast<std::uint32_t>(id.size()));
            const auto keyboard = LevelStateController::CreateListOfLetters(noSpaces, fillers);
            ASSERT_GE(keyboard.size(), answer.size()) << name;
            // Each letter of the name has a tile of its own.
            std::map<std::string, int> needed, offered;
            for (const auto& g : answer)
                if (IsBoardLetter(g)) ++needed[g];
            for (const auto& g : keyboard) ++offered[g];
            for (const auto& [g, n] : needed) EXPECT_GE(offered[g], n) << name << " lacks a tile " << g;
            // The fillers are letters of the language's own alphabet.
            for (size_t i = answer.size(); i < keyboard.size(); ++i)
                EXPECT_TRUE(alphabet.count(keyboard[i])) << name << ": filler " << keyboard[i];
            // Two rows hold the same words as the name.
            const std::string rows = LevelStateController::GetSecondLine(name, 12);
            if (!rows.empty()) {
                std::string words = rows, plain = name;
                std::erase(words, '_');
                std::erase(plain, ' ');
                EXPECT_EQ(words, plain) << name;
                EXPECT_EQ(GlyphCount(rows) % 2, 0u) << name;
            }
        }
    }
    engine::Translation::Reset();
}

}  // namespace
}  // namespace quiz
