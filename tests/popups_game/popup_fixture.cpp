/*
 * Builds a small game scene for a popup test and takes it down afterwards. SetUp opens a
 * preference database in a directory of its own, loads the scene from the JSON below, gives the
 * controller settings and a save store, and ends by setting a letters question. A test then
 * changes settings or question, gets a hidden window from LoadWindow and runs it with Show.
 * Question state, preferences and played sounds live outside the fixture object, so SetUp brings
 * them to a known start.
 */
#include "engine/storage/file_writer.h"
#include "popups_game/popup_fixture.h"
#include "core/game_settings.h"

#include <unistd.h>

#include <utility>

#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/scene_manager.h"
#include "play/level_state_controller.h"
#include "play/hint_popup.h"
#include "engine/storage/player_prefs.h"
#include "support/shown_session.h"

namespace quiz::testing {

namespace fs = std::filesystem;

namespace {
// SetUp finds Canvas, Canvas/TopBar and Canvas/Popups by these names, so a rename here has to be
// made there too.
constexpr const char* kScene = R"({"roots": [
    {"name": "GameController", "components": [{"type": "GameController"}]},
    {"name": "Canvas", "tag": "main_canvas", "rect": {"size": [1080, 1920]}, "components": [{"type": "Canvas"}],
     "children": [
        {"name": "TopBar", "components": [{"type": "Canvas"}],
         "children": [{"name": "Coins", "tag": "coinText", "components": [{"type": "Text", "text": "0"}]}]},
        {"name": "Popups", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}}]}]})";
}  // namespace

void PopupFixture::SetUp() {
    engine::Log::SetPrintEnabled(false);
    // The process id keeps test processes that run side by side out of each other's files.
    dir_ = fs::temp_directory_path() / ("geoquiz_popups_" + std::to_string(::getpid()));
    engine::FileWriter::Flush();  // no save of this test lands in the next one
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ASSERT_TRUE(engine::PlayerPrefs::Open((dir_ / "prefs.db").string()));
    engine::PlayerPrefs::DeleteAll();

    // No start-up pipeline: the test installs what the game scene needs itself.
    savedStartup_ = std::exchange(GameController::Hooks().initialize, nullptr);
    auto prefab = engine::Prefab::Parse(kScene, "scenes/popups_test.json");
    ASSERT_TRUE(prefab.ok()) << prefab.error();
    engine::SceneManager::LoadSceneFromPrefab(*prefab, "_GameScene");
    h.StepFrames(1);
    gc = GameController::Instance();
    ASSERT_NE(gc, nullptr);
    settings_ = std::make_shared<GameSettings>();
    settings_->startCoins = 500;
    gc->InstallGameSettings(settings_);
    gc->CreateSaveManager((dir_ / "saves.json").string());
    canvas = h.Find("Canvas");
    coinBar = h.Find("Canvas/TopBar");
    holder_ = h.Find("Canvas/Popups");
    ASSERT_NE(holder_, nullptr);

    SetQuestion(LettersLevel());
    engine::AudioSystem::ClearPlayed();
}

// The scene goes while the preferences are still open, and the directory goes last, after the
// flush has written out what was queued for it.
void PopupFixture::TearDown() {
    engine::SceneManager::Reset();
    GameController::Hooks().initialize = std::move(savedStartup_);
    engine::PlayerPrefs::Close();
    engine::FileWriter::Flush();  // no save of this test lands in the next one
    fs::remove_all(dir_);
}

Level PopupFixture::LettersLevel() {
    Level level;
    level.rightAnswer = "peru";
    return level;
}

Level PopupFixture::OptionsLevel() {
    Level level = LettersLevel();
    level.wrongAnswers = {"chile", "bolivia", "ecuador", "colombia"};
    return level;
}

// The answer is also stored under "curcor", which is where SimpleWinPopup's answer line comes
// from. hintsCost is left as it was, so a test that depends on a price sets it itself.
void PopupFixture::SetQuestion(const Level& level, std::int32_t completeCoins, LevelInfo hints) {
    quiz::testing::ShownQuestion().currentLevel = level;
    quiz::testing::ShownQuestion().completeLvlCoins = completeCoins;
    quiz::testing::ShownQuestion().infoTosave = std::move(hints);
    quiz::testing::ShownQuestion().imageDescription = level.imageDescription;
    quiz::testing::ShownQuestion().isPaused = false;
    engine::PlayerPrefs::SetString("curcor", level.rightAnswer);
}

engine::GameObject* PopupFixture::LoadWindow(const std::string& name) {
    auto prefab = engine::Prefab::Load("templates/GamePopups/" + name);
    EXPECT_NE(prefab, nullptr) << name;
    if (!prefab) return nullptr;
    std::vector<std::string> errors;
    // With the holder off, the new window is not active in the hierarchy even for a moment. It is
    // switched off itself before the holder comes back, so a test can still change its components
    // before Show.
    holder_->SetActive(false);
    engine::GameObject* window = prefab->Instantiate(holder_, &errors);
    for (const auto& e : errors) ADD_FAILURE() << e;
    if (window) window->SetActive(false);
    holder_->SetActive(true);
    return window;
}

void PopupFixture::Show(engine::GameObject* window) {
    window->SetActive(true);
    h.StepFrames(2);
}

bool PopupFixture::Played(const std::string& sound) const {
    for (const auto& s : engine::AudioSystem::Played()) {
        // Reduces a clip path to its bare name: "a/b/trill.ogg" gives "trill". Without a slash,
        // npos + 1 wraps to 0 and the whole string is kept.
        std::string name = s.clip.substr(s.clip.find_last_of('/') + 1);
        name = name.substr(0, name.find('.'));
        if (name == sound) return true;
    }
    return false;
}

engine::GameObject* PopupFixture::Child(engine::GameObject* root, const std::string& path) const {
    engine::GameObject* child = root ? root->Find(path) : nullptr;
    EXPECT_NE(child, nullptr) << path;
    return child;
}

bool PopupFixture::Active(engine::GameObject* root, const std::string& path) const {
    // A missing path fails the test inside Child, so expecting false here cannot pass on a
    // misspelled name.
    engine::GameObject* child = Child(root, path);
    return child && child->activeSelf();
}

}  // namespace quiz::testing
