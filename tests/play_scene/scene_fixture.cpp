/*
 * Runs the game scene on a small fixed data set and gives tests shorthand to drive and read it.
 * SetUp loads the English names, adjusts a copy of the shipped settings and starts the game with
 * content served from memory. A test then calls SetCategory, may seed coins or a queue, and calls
 * OpenGame. The button lookups read the scene part shown at that moment and give null or an empty
 * result when it is absent.
 */
#include "play_scene/scene_fixture.h"
#include "core/game_settings.h"

#include <unistd.h>

#include <map>

#include "engine/anim/animator.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/scene_manager.h"
#include "play/chose_an_answer_manager.h"
#include "play/country_source.h"
#include "core/save_manager.h"
#include "play/level_state_controller.h"
#include "core/title_case.h"
#include "engine/services/translation.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "support/shown_session.h"

namespace quiz::testing {

namespace fs = std::filesystem;

namespace {

// Europe has enough countries for six capitals; "russia" is also listed in asia
// with another capital, so "all_Capital" has a country with two capitals.
const std::map<std::string, std::string>& Files() {
    // Countries and capitals pair by position: italy is third in europe_countries and rome third
    // in europe_capitals. An id added to one list alone shifts the pairs after it.
    static const std::map<std::string, std::string> files = {
        {"europe_countries",
         R"(["france", "germany", "italy", "spain", "poland", "austria", "russia", "greece"])"},
        {"europe_capitals",
         R"(["paris", "berlin", "rome", "madrid", "warsaw", "vienna", "moscow", "athens"])"},
        {"asia_countries", R"(["japan", "russia"])"},
        {"asia_capitals", R"(["tokyo", "saint petersburg"])"},
        {"africa_countries", R"(["guinea-bissau", "chad"])"},
        {"africa_capitals", R"(["bissau", "n'djamena"])"},
        {"na_countries", R"(["costa rica", "mexico"])"},
        {"na_capitals", R"(["san jose", "mexico city"])"},
        {"sa_countries", R"(["peru", "chile", "colombia", "ecuador", "bolivia"])"},
        {"sa_capitals", R"(["lima", "santiago", "bogota", "quito", "sucre"])"},
        {"oceania_countries", R"(["fiji"])"},
        {"oceania_capitals", R"(["suva"])"},
        {"countries4", R"({"countries": [
            {"name": "peru", "similarCountries": ["chile", "colombia", "ecuador"]},
            {"name": "chile", "similarCountries": ["peru", "colombia", "bolivia"]},
            {"name": "colombia", "similarCountries": ["ecuador", "peru", "chile"]},
            {"name": "ecuador", "similarCountries": ["colombia", "bolivia", "peru"]},
            {"name": "bolivia", "similarCountries": ["peru", "ecuador", "chile"]},
            {"name": "france", "similarCountries": ["italy", "russia", "austria"]}]})"},
    };
    return files;
}

// Holds a name for each id in Files(). An id without one falls back to title case, which would
// give N'djamena instead of N'Djamena.
const std::map<std::string, std::string>& Names() {
    static const std::map<std::string, std::string> names = {
        {"france", "France"},
        {"germany", "Germany"},
        {"italy", "Italy"},
        {"spain", "Spain"},
        {"poland", "Poland"},
        {"austria", "Austria"},
        {"russia", "Russia"},
        {"greece", "Greece"},
        {"paris", "Paris"},
        {"berlin", "Berlin"},
        {"rome", "Rome"},
        {"madrid", "Madrid"},
        {"warsaw", "Warsaw"},
        {"vienna", "Vienna"},
        {"moscow", "Moscow"},
        {"athens", "Athens"},
        {"japan", "Japan"},
        {"tokyo", "Tokyo"},
        {"saint petersburg", "Saint Petersburg"},
        {"guinea-bissau", "Guinea-Bissau"},
        {"chad", "Chad"},
        {"bissau", "Bissau"},
        {"n'djamena", "N'Djamena"},
        {"costa rica", "Costa Rica"},
        {"mexico", "Mexico"},
        {"san jose", "San Jose"},
        {"mexico city", "Mexico City"},
        {"peru", "Peru"},
        {"chile", "Chile"},
        {"colombia", "Colombia"},
        {"ecuador", "Ecuador"},
        {"bolivia", "Bolivia"},
        {"lima", "Lima"},
        {"santiago", "Santiago"},
        {"bogota", "Bogota"},
        {"quito", "Quito"},
        {"sucre", "Sucre"},
        {"fiji", "Fiji"},
        {"suva", "Suva"},
    };
    return names;
}

}  // namespace

std::string DisplayName(const std::string& id) {
    // Labels show the translation as written ("N'Djamena"); title case only without one.
    return ShownName(id);
}

void SceneFixture::SetUp() {
    std::string table = "{";
    // Names go into the JSON unescaped, so they must hold no double quote or backslash.
    for (const auto& [id, name] : Names()) table += "\"" + id + "\": \"" + name + "\",";
    // Overwrites the comma after the last entry; with no entries it would overwrite the opening
    // brace.
    table.back() = '}';
    ASSERT_TRUE(engine::Translation::LoadTable("English", table).ok());
    engine::Translation::SetLanguage("English");

    auto shipped = GameSettings::LoadAsset();
    ASSERT_TRUE(shipped.ok()) << shipped.error();
    auto played = std::make_shared<GameSettings>(*shipped);
    played->enableEducation = false;
    played->isRatePopupNeeded = false;
    played->googlePlaySaves = false;
    played->useBets = false;
    played->deductCoinsWhenWrong = false;
    played->simplifiedWinPopup = false;
    played->withoutWinPopup = false;
    // The lookup captures nothing and reads a static map, so it stays valid for as long as the
    // game keeps it.
    StartGame("geoquiz_play_scene", std::move(played),
              [](const std::string& name) -> std::optional<std::string> {
                  auto it = Files().find(name);
                  if (it == Files().end()) return std::nullopt;
                  return it->second;
              },
              true);
}

void SceneFixture::TearDown() {
    // The base goes first, so names stay loaded while the scene comes down. The table is shared by
    // the whole process and would otherwise carry over into the next test.
    GameSceneFixture::TearDown();
    engine::Translation::Reset();
}

std::int32_t SceneFixture::CoinsInFile() const {
    SaveManager reread(settings.get(), (dir / "saves.json").string());
    return reread.GetCoins();
}

void SceneFixture::SetCategory(const std::string& key, int levelCount) {
    // Queue keys are built from this member, so a test can store or read its queue only after this
    // call.
    category = key;
    const bool letters = key.find("Letters") != std::string::npos;
    Category c;
    c.folderName = key;
    c.name = key;
    // europe_Flag gives Flag. A key without an underscore is kept whole, since npos + 1 wraps to
    // 0.
    c.localizedName = key.substr(key.find('_') + 1);
    c.sortingIndex = 1;
    for (int i = 1; i <= levelCount; ++i) {
        // These levels are placeholders that give the category its length; the questions shown
        // come from the queue.
        Level l;
        l.index = i;
        l.rightAnswer = "question";
        if (!letters) l.wrongAnswers = {"a", "b", "c"};
        c.Levels.push_back(l);
    }
    // front() needs at least one level, so levelCount must be 1 or more.
    c.currentLevel = c.Levels.front();
    c.savedData.directoryName = key;
    gc->CurrentCategory = c;
    engine::PlayerPrefs::SetString("cat_name", key);
}

void SceneFixture::OpenGame(float seconds) {
    h.LoadScene(1);
    // Both parts must hold: options shown or st at st2, and the question not paused. Running out
    // of time is not reported here, so a test that needs the board should assert on it.
    h.StepUntil(
        [] {
            return (quiz::testing::ShownOptionsShowed() ||
                    engine::PlayerPrefs::GetString("st") == "st2") &&
                   !quiz::testing::ShownQuestion().isPaused;
        },
        seconds);
}

// Earns the difference, which may be negative: going from 110 to 100 earns -10. The difference
// must fit an int.
void SceneFixture::SetCoins(int coins) { gc->EarnCoins(coins - gc->Coins(), false); }

std::vector<engine::GameObject*> SceneFixture::ShownAnswers() const {
    std::vector<engine::GameObject*> out;
    engine::GameObject* box = h.Find("GameCanvas/AnswerBox");
    if (!box || !box->activeInHierarchy()) return out;
    for (engine::GameObject* child : box->children())
        if (child->activeSelf()) out.push_back(child);
    return out;
}

std::string SceneFixture::Label(const engine::GameObject* button) const {
    auto* label = button ? button->FindChild("a_text") : nullptr;
    auto* t = label ? label->GetComponent<engine::Text>() : nullptr;
    // An empty string can mean a null button, no a_text child, no Text on it or a blank text.
    return t ? t->text() : std::string();
}

engine::GameObject* SceneFixture::RightAnswer() const {
    auto* mc = quiz::testing::ShownPart(&quiz::ScreenParts::options).get();
    return mc && mc->rightAnswerButton ? mc->rightAnswerButton->gameObject() : nullptr;
}

engine::GameObject* SceneFixture::WrongAnswer(int k) const {
    const ChoseAnAnswerManager* mc = quiz::testing::ShownPart(&quiz::ScreenParts::options).get();
    if (!mc) return nullptr;
    const auto& wrong = mc->wrongAnswers;
    // k counts from 0 and must not be negative; past the last wrong answer the result is null.
    return k < static_cast<int>(wrong.size()) && wrong[static_cast<std::size_t>(k)]
               ? wrong[static_cast<std::size_t>(k)]->gameObject()
               : nullptr;
}

void SceneFixture::Tap(engine::GameObject* target) {
    ASSERT_NE(target, nullptr);
    // If the harness refuses the tap, the button is pressed directly. A Tap that works therefore
    // does not prove that a finger could reach the button.
    if (h.Tap(target->Path()).ok()) return;
    auto* b = target->GetComponent<engine::Button>();
    ASSERT_NE(b, nullptr) << target->Path();
    b->Press();
}

bool SceneFixture::AnimFlag(const engine::GameObject* o, const std::string& flag) const {
    auto* a = o ? o->GetComponent<engine::Animator>() : nullptr;
    // False also covers a missing object, animator or parameter, so it does not prove that the
    // flag exists.
    return a && a->HasParameter(flag) && a->GetBool(flag);
}

std::vector<std::string> SceneFixture::SoundsPlayed() const {
    std::vector<std::string> out;
    for (const auto& p : engine::AudioSystem::Played()) out.push_back(p.clip);
    return out;
}

std::string SceneFixture::StoredQueueText() const {
    return engine::PlayerPrefs::GetString(QuestionQueueStore::Key(category));
}

}  // namespace quiz::testing
