// The sound service, the settings switches and the language choice.
#include <gmock/gmock.h>

#include <fstream>
#include <iterator>

#include "engine/assets/resources.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "menu_fixture.h"
#include "menus/language_controller.h"
#include "menus/settings_controller.h"
#include "core/sounds_controller.h"
#include "engine/services/translation.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/toggle.h"

namespace quiz::testing {
namespace {

using ::testing::ElementsAre;

// Gives the same wav data whatever name is asked for, so a test can invent clip names without
// needing a file for each.
std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
    std::ifstream in(std::string(GEOQUIZ_ASSET_DIR) + "/sounds/blup.wav", std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return engine::AudioClip::FromBytes(name, bytes);
}

class SoundBagTest : public ::testing::Test {};

// Clips are taken in list order: "menus.click" gives the key "menus", "coins.ogg" gives "coins",
// and "blup" has no dot and stays whole. "coins.wav" then gives "coins" a second time, which stops
// the build with three keys in the bag. The expected order is that of the bag's own iteration, not
// of the list.
TEST_F(SoundBagTest, ClipsAreKeyedUpToTheirFirstDotAndTheFirstClashEndsTheBag) {
    engine::LogCapture log;
    SoundsController sounds;
    sounds.sounds = {Clip("menus.click"), Clip("coins.ogg"), Clip("blup"), Clip("coins.wav"), Clip("trill")};
    sounds.BuildBag();
    std::vector<std::string> keys;
    for (const auto& [key, clip] : sounds.soundsBag) keys.push_back(key);
    EXPECT_THAT(keys, ElementsAre("blup", "coins", "menus"));  // "trill" came after the clash
    EXPECT_TRUE(log.Contains("There are no sounds available"));

    // Emptied first, so the check below speaks only for the missing sound: asking for it logs a
    // message and plays nothing.
    engine::AudioSystem::ClearPlayed();
    sounds.PlaySound("trill");
    EXPECT_TRUE(log.Contains("no sound trill"));
    EXPECT_TRUE(engine::AudioSystem::Played().empty());
}

class SettingsTest : public MenuFixture {
protected:
    // Looks the shared instance up at each call instead of keeping a pointer, so it follows
    // whatever controller the loaded scene has put there.
    SoundsController* Sounds() { return SoundsController::instance.get(); }
    // Needs a loaded menu and an existing row, because the found object is used directly.
    engine::Toggle* Switch(const char* row, const char* name) {
        return h.Find(std::string("#main_canvas/SettingsRoot/Setting_Screen/") + row + "/" + name)
            ->GetComponent<engine::Toggle>();
    }
};

// A missing key counts as on: both flags are true although neither key has been written.
TEST_F(SettingsTest, FirstStartHasSoundOnWithoutStoringIt) {
    LoadMenu();
    ASSERT_NE(Sounds(), nullptr);
    EXPECT_TRUE(Sounds()->isMusic);
    EXPECT_TRUE(Sounds()->isSounds);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Music"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Sounds"));
    // A clash of clip names would end the bag early, as the bag test shows, and so lower this
    // count.
    EXPECT_EQ(Sounds()->soundsBag.size(), 14u);
}

// The preferences are stored before LoadMenu so that the scene starts with them. Only music is
// off, which shows that the two players are muted separately: the music player is silent while the
// effects player is not.
TEST_F(SettingsTest, StoredSwitchesComeBackAndTheScreenShowsThem) {
    engine::PlayerPrefs::SetInt("Music", 0);
    engine::PlayerPrefs::SetInt("theme", 1);
    LoadMenu();
    ASSERT_TRUE(h.Tap("#main_canvas/TabBar/SettingsTab"));
    h.Step(0.2f);
    EXPECT_FALSE(Sounds()->isMusic);
    EXPECT_TRUE(Sounds()->musicPlayer->mute());
    EXPECT_FALSE(Sounds()->soundsPlayer->mute());
    EXPECT_FALSE(Switch("MusicRow", "Tog_Music")->isOn());
    EXPECT_TRUE(Switch("SoundRow", "Tog_Sound")->isOn());
    EXPECT_TRUE(Switch("ThemeRow", "Tog_Theme")->isOn());
    // Showing the stored state must not have flipped the sound again.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Music", 1), 0);
}

TEST_F(SettingsTest, EffectsSwitchedBackOnAskForBlupWhileStillMuted) {
    engine::PlayerPrefs::SetInt("Sounds", 0);
    LoadMenu();
    ASSERT_TRUE(h.Tap("#main_canvas/TabBar/SettingsTab"));
    h.Step(0.2f);
    // Drops what was played while the settings opened, so the list below holds only the sound of
    // the switch itself.
    engine::AudioSystem::ClearPlayed();
    ASSERT_TRUE(h.Tap("#main_canvas/SettingsRoot/Setting_Screen/SoundRow/Tog_Sound"));
    // The switch asks for its sound before the mute is lifted, so the request is recorded as muted
    // even though the flag and the stored value are on once the tap is over.
    EXPECT_THAT(SoundsPlayed(), ElementsAre("blup (muted)"));
    EXPECT_TRUE(Sounds()->isSounds);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Sounds"), 1);
    // Music goes the other way: nothing was stored for it, so it started on, and one tap turns it
    // off and stores 0.
    ASSERT_TRUE(h.Tap("#main_canvas/SettingsRoot/Setting_Screen/MusicRow/Tog_Music"));
    EXPECT_FALSE(Sounds()->isMusic);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Music"), 0);
}

// One home button drives both flags together: the first tap turns music and effects off, the
// second brings both back. The two frames after each tap give the controller time to pick up the
// change.
TEST_F(SettingsTest, TheHomeSoundButtonAndOtherScreensSwitchThroughThePreferences) {
    LoadMenu();
    ASSERT_TRUE(h.Tap("#main_canvas/HomeScreen/MainButtons/Sounds"));
    h.StepFrames(2);
    EXPECT_FALSE(Sounds()->isMusic);
    EXPECT_FALSE(Sounds()->isSounds);
    EXPECT_TRUE(Sounds()->soundsPlayer->mute());
    ASSERT_TRUE(h.Tap("#main_canvas/HomeScreen/MainButtons/Sounds"));
    h.StepFrames(2);
    EXPECT_TRUE(Sounds()->isMusic && Sounds()->isSounds);
}

// A short form and a full name can lead to the same table, as "sp" and "spanish" do, and upper
// case is evened out: "RUSSIAN" becomes "Russian".
TEST(LanguageNameTest, FileNamesBecomeTableNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"english", "English"}, {"sp", "Spanish"}, {"spanish", "Spanish"}, {"RUSSIAN", "Russian"}, {"", ""}};
    for (const auto& [file, name] : cases) EXPECT_EQ(LanguageController::LanguageName(file), name) << file;
}

class LanguageTest : public MenuFixture {
protected:
    // Needs a loaded menu. It takes the player's route through the settings tab, with a short step
    // after each tap so that the next button is on screen.
    void OpenLanguages() {
        ASSERT_TRUE(h.Tap("#main_canvas/TabBar/SettingsTab"));
        h.Step(0.1f);
        ASSERT_TRUE(h.Tap("#main_canvas/SettingsRoot/Setting_Screen/LanguageRow/Go"));
        h.Step(0.1f);
    }
    // The order is fixed as english, russian, spanish, so (false, true, false) means that Russian
    // alone is marked.
    std::vector<bool> Marks() {
        std::vector<bool> out;
        for (const char* f : {"english", "russian", "spanish"})
            out.push_back(h.Find(std::string("#main_canvas/SettingsRoot/Lang_Screen/Lang_") + f + "/checkmark")->activeSelf());
        return out;
    }
};

TEST_F(LanguageTest, ExactlyTheCurrentLanguageIsMarked) {
    // Without a stored choice (a first start whose language popup was dismissed)
    // the start's language is the one in use.
    LoadMenu();
    OpenLanguages();
    EXPECT_THAT(Marks(), ElementsAre(true, false, false));

    // Changes the stored language while the list is open. Going back and entering again makes the
    // screen read it anew, so the mark moves from english to russian without a reload.
    engine::PlayerPrefs::SetString("language", "russian");
    ASSERT_TRUE(h.Tap("#main_canvas/SettingsRoot/Lang_Screen/Header/Back"));
    h.Step(0.1f);
    ASSERT_TRUE(h.Tap("#main_canvas/SettingsRoot/Setting_Screen/LanguageRow/Go"));
    h.Step(0.1f);
    EXPECT_THAT(Marks(), ElementsAre(false, true, false));
}

TEST_F(LanguageTest, PickingTheActiveLanguageOnlyClosesTheList) {
    engine::PlayerPrefs::SetString("language", "english");
    LoadMenu();
    OpenLanguages();
    ASSERT_TRUE(h.Tap("#main_canvas/SettingsRoot/Lang_Screen/Lang_english"));
    h.Step(0.1f);
    EXPECT_TRUE(h.Find("#main_canvas/SettingsRoot/Setting_Screen")->activeSelf());
    EXPECT_FALSE(h.Find("#main_canvas/SettingsRoot/Lang_Screen")->activeSelf());
    // SetUp deleted all preferences, so this value was written during the test. lang_chosen was
    // already 1 from SetUp, so the next check only shows that it stays set.
    EXPECT_EQ(engine::PlayerPrefs::GetString("checkmark_lang"), "english");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("lang_chosen"), 1);
}

TEST_F(LanguageTest, AnotherLanguageReloadsTheGameAndKeepsTheProgress) {
    engine::PlayerPrefs::SetString("language", "english");
    LoadMenu();
    // A state with something to keep and something to lose: the level reached and the coins must
    // survive the language change, the two opened letters must not.
    LevelInfo progress;
    progress.directoryName = "europe_Letters";
    progress.currentLevel = 3;
    progress.lettersOppened = 2;
    gc->GetSaveManager()->SetDirectoryState(progress);
    gc->EarnCoins(40, false);
    OpenLanguages();
    int reloads = 0;
    // Added after LoadMenu, so the first load of the menu isn't counted, and loads of scenes other
    // than 0 add nothing. The handler holds a reference to the local counter and is therefore
    // removed before the test ends.
    auto id = engine::SceneManager::sceneLoaded.Add([&reloads](int index, const std::string&) { reloads += index == 0; });
    ASSERT_TRUE(h.Tap("#main_canvas/SettingsRoot/Lang_Screen/Lang_russian"));
    h.Step(0.3f);
    engine::SceneManager::sceneLoaded.Remove(id);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(engine::Translation::CurrentLanguage(), "Russian");
    EXPECT_EQ(engine::PlayerPrefs::GetString("language"), "russian");
    // What was played so far is on disk before the game starts over; only the
    // letter hints of the old language go.
    SaveManager reread(settings.get(), (dir / "saves.json").string());
    // The second SaveManager reads the file anew, so it sees only what was written out. Coins are
    // compared with the controller's balance instead of 40, which keeps the check independent of
    // the starting amount.
    EXPECT_EQ(reread.GetCoins(), gc->Coins());
    EXPECT_EQ(reread.GetDirectoryState("europe_Letters").currentLevel, 3);
    EXPECT_EQ(reread.GetDirectoryState("europe_Letters").lettersOppened, 0);
}

}  // namespace
}  // namespace quiz::testing
