/*
 * Starts a game on built-in content and gives tests the pieces to play on it: a category, a small
 * game screen, coins and a letter board. A test sets the category first, then loads the screen,
 * whose session reports each save into the list the test reads. The board hangs under that
 * screen's root, so it is built after loading. The remaining helpers read back what the fields
 * show and which sounds were played.
 */
#include "play_fixture.h"
#include "core/game_settings.h"

#include <cctype>

#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/scene_manager.h"
#include "loading/localized_text.h"
#include "play/board_letters.h"
#include "play/country_source.h"
#include "play/level_state_controller.h"
#include "play/play_session.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/image.h"

namespace quiz::testing {

namespace fs = std::filesystem;

namespace {

// Values starting with "@" are paths to objects in this same tree, so renaming an object means
// changing the paths that lead to it. Both result screens start inactive, which lets a test see
// them being opened.
constexpr const char* kGameScreen = R"({"roots": [
  {"name": "GameCanvas", "tag": "main_canvas", "rect": {"size": [1080, 1920]}, "components": [{"type": "Canvas"}],
   "children": [
    {"name": "Coins", "tag": "coinText", "components": [{"type": "Text", "text": "0"}]},
    {"name": "Lives", "components": [
      {"type": "LifeManager", "Life_Amount": "@GameCanvas/Lives/Count",
       "Loose3MistakesPopUp": "@GameCanvas/LoseScreen", "CompleteCategoryPopUp": "@GameCanvas/CompleteScreen",
       "SecondChance": "@GameCanvas/LoseScreen/Continue"}],
     "children": [{"name": "Count", "components": [{"type": "Text"}]}]},
    {"name": "LoseScreen", "active": false, "children": [
      {"name": "Continue", "components": [{"type": "Image"}, {"type": "Button"}]}]},
    {"name": "CompleteScreen", "active": false},
    {"name": "LevelState", "components": [{"type": "LevelStateController"}]}
  ]}]})";

// Regions: europe holds the test words, the others one country each.
std::optional<std::string> ContentFile(const std::string& name) {
    // The names cover plain words, a blank, a hyphen and an apostrophe. Countries and capitals run
    // in parallel, peru with lima, so keep both lists the same length and order.
    if (name == "europe_countries") return R"(["chad", "peru", "guinea-bissau", "costa rica"])";
    if (name == "europe_capitals") return R"(["n'djamena", "lima", "bissau", "san jose"])";
    if (name == "countries4") return R"({"countries": []})";
    static const char* regions[] = {"asia", "africa", "sa", "na", "oceania"};
    for (const char* r : regions) {
        // For example, "asia_countries" yields ["asialand"] and "asia_capitals" yields
        // ["asiaville"].
        if (name == std::string(r) + "_countries") return "[\"" + std::string(r) + "land\"]";
        if (name == std::string(r) + "_capitals") return "[\"" + std::string(r) + "ville\"]";
    }
    return std::nullopt;
}

}  // namespace

void PlayFixture::SetUp() {
    auto played = std::make_shared<GameSettings>();
    played->enableEducation = false;
    played->isRatePopupNeeded = false;
    played->googlePlaySaves = false;
    StartGame("geoquiz_play_state", std::move(played), ContentFile, false);
    saved.clear();
}

void PlayFixture::TearDown() {
    // The save handler captures this fixture, so it is disconnected before the base class takes
    // the game down.
    savedConnection_ = {};
    GameSceneFixture::TearDown();
}

void PlayFixture::SetCategory(const std::string& key, int levelCount, int wrongAnswers) {
    Category c;
    c.folderName = key;
    c.name = key;
    // "europe_Flag" gives "Flag". Without an underscore find returns npos, and adding 1 wraps to
    // 0, so the whole key is used.
    c.localizedName = key.substr(key.find('_') + 1);
    for (int i = 1; i <= levelCount; ++i) {
        Level l;
        l.index = i;
        l.rightAnswer = "Peru";
        for (int w = 0; w < wrongAnswers; ++w) l.wrongAnswers.push_back("wrong" + std::to_string(w));
        c.Levels.push_back(l);
    }
    // Needs levelCount of at least 1, since front() on an empty list is undefined. Level n sits at
    // position n - 1.
    c.currentLevel = c.Levels.front();
    c.savedData.directoryName = key;
    gc->CurrentCategory = c;
    engine::PlayerPrefs::SetString("cat_name", key);
}

void PlayFixture::LoadGameScreen() {
    auto prefab = engine::Prefab::Parse(kGameScreen, "scenes/test_game.json");
    // A failed assertion leaves only this helper; the calling test carries on.
    ASSERT_TRUE(prefab.ok()) << prefab.error();
    engine::SceneManager::LoadSceneFromPrefab(*prefab, "_GameScene");
    // The handler is connected after these frames, so records saved while the screen starts do not
    // reach the list.
    h.StepFrames(2);
    if (auto* root = Utils::getRootTransform())
        savedConnection_ = PlaySession::Of(*root).OnDataSave.Connect([this](const LevelInfo& info) { saved.push_back(info); });
}

// EarnCoins takes a difference: going from 80 to 50 passes -30.
void PlayFixture::SetCoins(int coins) { gc->EarnCoins(coins - gc->Coins(), false); }

void PlayFixture::BuildBoard(const std::string& answer, const std::string& tileLetters) {
    auto letterTemplate = Utils::CreateFromTemplate("Letter");
    auto fieldTemplate = Utils::CreateFromTemplate("LetterField");
    ASSERT_TRUE(letterTemplate && fieldTemplate);
    board = engine::GameObject::Create("Board", Utils::getRootTransform(), true);
    // The lists describe the newest board only; pointers from an earlier one are dropped.
    fields.clear();
    tiles.clear();
    for (const auto& c : SplitGlyphs(TileFace(answer))) {
        if (c == " " || c == "_") continue;
        auto* field = fieldTemplate->Instantiate(board)->GetComponent<LetterField>();
        // "guinea-bissau" gives 13 fields with the hyphen already filled and marked as taken, so
        // no letter is expected there. "costa rica" gives 9, as its blank gets no field.
        if (!IsBoardLetter(c)) {
            field->SetValue(c);
            field->isEmpty = false;
        }
        fields.push_back(field);
    }
    for (const auto& c : SplitGlyphs(TileFace(tileLetters))) {
        auto* tile = letterTemplate->Instantiate(board)->GetComponent<Letter>();
        tile->SetValue(c);
        tiles.push_back(tile);
    }
    h.StepFrames(1);
}

// Blanks have no field, so a completed "costa rica" reads "costarica".
std::string PlayFixture::Entry() const {
    std::string out;
    for (const auto& f : fields) out += ToLowerUtf8(f->Value());
    return out;
}

std::vector<std::string> PlayFixture::SoundsPlayed() const {
    std::vector<std::string> out;
    for (const auto& p : engine::AudioSystem::Played()) out.push_back(p.clip);
    return out;
}

}  // namespace quiz::testing

namespace quiz::testing {
// Matches part of a clip name, so a short word can match several clips.
bool PlayFixture::Played(const std::string& sound) const {
    for (const auto& s : SoundsPlayed())
        if (s.find(sound) != std::string::npos) return true;
    return false;
}
}  // namespace quiz::testing
