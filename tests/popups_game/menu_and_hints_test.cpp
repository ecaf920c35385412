/*
 * Drives the pause menu and the hints window by pressing their buttons, then checks the question's
 * pause flag, the sound switches, the saved progress and the labels shown. Both fixtures load a
 * window through PopupFixture; the menu gets its controller attached here, while the hints window
 * brings its own. Settings, preferences and the question are prepared before a window is shown,
 * because its buttons take their state from them. After most presses a frame is stepped so that
 * the window can react before it is checked.
 */
#include "play/level_state_controller.h"
#include "core/game_settings.h"
#include "core/sounds_controller.h"
#include "play/hint_popup.h"
#include "play/menu_popup.h"
#include "popups_game/popup_fixture.h"
#include "engine/services/translation.h"
#include "engine/storage/player_prefs.h"
#include "engine/gfx/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/button.h"
#include "engine/ui/input.h"
#include "support/shown_session.h"

namespace quiz::testing {
namespace {

// Loads the pause window and looks up its rows by object path. Tests change settings and
// preferences before showing it, and press the same Button components a player would.
class MenuPopupTest : public PopupFixture {
protected:
    // The pause window with the quiz's rows wired, as the game scene nests it.
    engine::GameObject* LoadMenu() {
        engine::GameObject* menu = LoadWindow("MenuPopup");
        auto row = [&](const char* name) {
            // The row is dereferenced at once, so each name must match an object under
            // Panel/Buttons.
            return engine::Ref<engine::Button>(Child(menu, std::string("Panel/Buttons/") + name)->GetComponent<engine::Button>());
        };
        // The loaded window gets its quiz controller here, and the rows are wired before a test
        // shows it.
        auto* quiz = menu->AddComponent<MenuPopup>();
        quiz->debug = row("Debug");
        quiz->settings = row("Settings");
        quiz->backToGame = row("BackToGame");
        quiz->backToMainMenu = row("BackToMainMenu");
        quiz->exit = row("Exit");
        return menu;
    }
    std::string Icon(engine::GameObject* menu, const char* row) {
        const auto* image = Child(menu, std::string("Panel/Buttons/") + row + "/Icon")->GetComponent<engine::Image>();
        // An image without a sprite gives an empty name, so a comparison fails with a readable
        // message instead of a crash.
        return image->sprite() ? image->sprite()->name() : "";
    }
};

TEST_F(MenuPopupTest, PausesWhileOpenAndItsButtonResumes) {
    // The back key over it belongs to the game screen's keys (GameKeys).
    engine::GameObject* menu = LoadMenu();
    Show(menu);
    EXPECT_TRUE(quiz::testing::ShownQuestion().isPaused);
    EXPECT_TRUE(Played("menus"));
    EXPECT_TRUE(quiz::testing::ShownQuestion().isPaused);
    Child(menu, "Panel/Buttons/BackToGame")->GetComponent<engine::Button>()->Press();
    // The checks on closing and resuming come one frame after the press.
    h.StepFrames(1);
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_FALSE(quiz::testing::ShownQuestion().isPaused);
}

// Two settings hide things here: debugButton off removes the Debug row and disableCharacters
// removes the MenuMan figure. The way back to the main menu stays in place.
TEST_F(MenuPopupTest, ButtonsFollowTheSettings) {
    Settings().debugButton = false;
    Settings().disableCharacters = true;
    Settings().GDPRconsent = false;
    Settings().googlePlaySaves = false;
    engine::GameObject* menu = LoadMenu();
    Show(menu);
    EXPECT_FALSE(Active(menu, "Panel/Buttons/Debug"));
    EXPECT_FALSE(Active(menu, "MenuMan"));
    EXPECT_TRUE(Active(menu, "Panel/Buttons/BackToMainMenu"));
}

TEST_F(MenuPopupTest, DebugResetLevelRestartsTheCategory) {
    Settings().debugButton = true;
    gc->CurrentCategory.folderName = "europe_Flag";
    LevelInfo far;
    // The record's directory must equal the category's folder, as the reset is looked up under
    // that name. Progress starts at level 7, so finding 1 after the press proves the record was
    // rewritten.
    far.directoryName = "europe_Flag";
    far.currentLevel = 7;
    gc->SaveGameState(far);
    engine::GameObject* menu = LoadMenu();
    Show(menu);
    ASSERT_TRUE(Active(menu, "Panel/Buttons/Debug"));
    Child(menu, "Panel/Buttons/Debug")->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(gc->GetSaveManager()->GetDirectoryState("europe_Flag").currentLevel, 1);
}

TEST_F(MenuPopupTest, MusicAndSoundsSwitchEachTheirOwnAndShowIt) {
    // The switches start in opposite states, so an icon wired to the wrong switch shows up at
    // once. Pressing Music must then turn 0 into 1 while Sounds keeps its 1.
    engine::PlayerPrefs::SetInt("Music", 0);
    engine::PlayerPrefs::SetInt("Sounds", 1);
    engine::GameObject* menu = LoadMenu();
    Show(menu);
    EXPECT_EQ(Icon(menu, "Music"), "music-off");
    EXPECT_EQ(Icon(menu, "Sounds"), "sound-on");
    Child(menu, "Panel/Buttons/Music")->GetComponent<engine::Button>()->Press();
    h.StepFrames(1);
    EXPECT_TRUE(MusicOn());
    EXPECT_TRUE(SoundsOn()) << "the music switch leaves the effects alone";
    EXPECT_EQ(Icon(menu, "Music"), "music-on");
    Child(menu, "Panel/Buttons/Sounds")->GetComponent<engine::Button>()->Press();
    h.StepFrames(1);
    EXPECT_FALSE(SoundsOn());
    EXPECT_TRUE(MusicOn());
    EXPECT_EQ(Icon(menu, "Sounds"), "sound-off");
    // Switched elsewhere (the settings page), the menu follows.
    SetMusicOn(false);
    // One frame is enough for the open menu to pick up the change; it is not shown again.
    h.StepFrames(1);
    EXPECT_EQ(Icon(menu, "Music"), "music-off");
}

// Keeps the current window and its HintPopup so that a test can show the same instance again.
// Buttons are addressed by position, 0 to 2.
class HintPopupTest : public PopupFixture {
protected:
    engine::GameObject* Open() {
        // Replaces the stored pointers without destroying the previous window, so a test that
        // opens several destroys each one first.
        window = LoadWindow("HintsPopup");
        popup = window->GetComponent<HintPopup>();
        Show(window);
        return window;
    }
    // Hides and shows the same instance, with a frame between so that the closing takes effect.
    // This separates what happens on each showing from what happens once per window.
    void Reopen() {
        window->SetActive(false);
        h.StepFrames(1);
        Show(window);
    }
    bool Enabled(int i) const { return popup->Button(i)->interactable(); }

    engine::GameObject* window = nullptr;
    HintPopup* popup = nullptr;
};

TEST_F(HintPopupTest, AnnouncesItselfOnceAndPausesWhileOpen) {
    int raised = 0;
    // Connected before the window opens, because the announcement comes with the first showing.
    // The count is still 1 after the second.
    quiz::testing::ShownSession().OnHintPopupClicked.Add([&](HintPopup* p) {
        ++raised;
        EXPECT_EQ(p->buttons.size(), 3u);
    });
    // Raised beforehand so that the check after opening proves the window clears it.
    quiz::testing::ShownQuestion().needRestart = true;
    Open();
    EXPECT_FALSE(quiz::testing::ShownQuestion().needRestart);
    EXPECT_TRUE(quiz::testing::ShownQuestion().isPaused);
    EXPECT_TRUE(Played("menus"));
    Reopen();
    EXPECT_EQ(raised, 1);

    // Closing lifts the pause (the game screen's keys close it on the back key).
    Child(window, "Panel/Close")->GetComponent<engine::Button>()->Press();
    h.StepFrames(1);
    EXPECT_FALSE(window->activeSelf());
    EXPECT_FALSE(quiz::testing::ShownQuestion().isPaused);
}

TEST_F(HintPopupTest, ButtonStatesFollowTheHintsBought) {
    struct Case {
        const char* name;
        bool options, bets;
        std::int32_t bet;
        std::vector<std::string> disclosed;
        bool chance, lettersRemoved;
        bool enabled[3];
    };
    // The flags at the end are the expected states of buttons 0, 1 and 2. Removing letters
    // switches off only the second. With bets on, a missing bet or an active second chance
    // switches off all three, while one disclosed option switches off just the second.
    const Case cases[] = {
        {"letters, nothing bought", false, false, 0, {}, false, false, {true, true, true}},
        {"letters after excess", false, false, 0, {}, false, true, {true, false, true}},
        {"bets on, no bet yet", true, true, 0, {}, false, false, {false, false, false}},
        {"bet placed, one option gone", true, true, 60, {"chile"}, false, false, {true, false, true}},
        {"bet placed, second chance active", true, true, 60, {}, true, false, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings().useBets = c.bets;
        LevelInfo hints;
        hints.levelBet = c.bet;
        hints.disclosedAnswers = c.disclosed;
        hints.chanseUsed = c.chance;
        hints.isLettersRemoved = c.lettersRemoved;
        // The question and its bought hints must be in place before the window opens, as the
        // button states are worked out from them.
        SetQuestion(c.options ? OptionsLevel() : LettersLevel(), 10, hints);
        Open();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Enabled(i), c.enabled[i]) << "button " << i;
        // Each case gets a new window, so button states from the last case cannot carry over.
        engine::GameObject::Destroy(window);
        h.StepFrames(1);
    }
}

// The same window is shown twice: first without a bet, when all three buttons are off, then with a
// bet of 60. Only the second returns, the reverse of the table's case where an option is already
// disclosed and the first and third are on.
TEST_F(HintPopupTest, BetWithNothingDisclosedGivesBackTheSecondButtonOnly) {
    Settings().useBets = true;
    SetQuestion(OptionsLevel());
    Open();
    for (int i = 0; i < 3; ++i) ASSERT_FALSE(Enabled(i));

    LevelInfo hints;
    hints.levelBet = 60;
    SetQuestion(OptionsLevel(), 20, hints);
    Reopen();
    EXPECT_FALSE(Enabled(0));
    EXPECT_TRUE(Enabled(1));
    EXPECT_FALSE(Enabled(2));
}

TEST_F(HintPopupTest, CategoryPathAndCaptionsAreInTheGamesLanguage) {
    // The mode's word ("Flag") is a key: the box shows the region and the mode
    // from the phrase tables, the captions come from the content's texts.
    struct TranslationReset {
        // Runs in a destructor so that the language and tables are reset even when a failed
        // assertion leaves the test early.
        ~TranslationReset() { engine::Translation::Reset(); }
    } reset;
    ASSERT_TRUE(engine::Translation::LoadTable("Russian", R"({"ui_europe": "Европа", "ui_flag": "Флаг"})").ok());
    engine::Translation::SetLanguage("Russian");
    // The third hint's caption comes from this content text, not from the phrase table loaded
    // above.
    gc->InstallContent({}, {}, {{LocalizationItemType::chanse_to_mistake, "Право на ошибку"}}, {});
    gc->CurrentCategory.folderName = "europe_Flag";
    gc->CurrentCategory.localizedName = "Flag";
    gc->CurrentCategory.SetParentsLocalizedNames({"Группа"});
    // The screen's session opened with the fixture: it plays the category now set.
    quiz::testing::ShownSession().category() = gc->CurrentCategory;
    SetQuestion(OptionsLevel());
    Open();
    EXPECT_TRUE(Active(window, "Panel/Category"));
    // The parent's name comes first, then a line break. "europe_Flag" supplies the rest: europe is
    // found under ui_europe and Flag under ui_flag, giving "Европа / Флаг".
    EXPECT_EQ(h.Text(Child(window, "Panel/Category/Text")), "Группа /\nЕвропа / Флаг");
    EXPECT_EQ(h.Text(Child(window, "Panel/Buttons/Hint3/Label")), "Право на ошибку");
}

TEST_F(HintPopupTest, ShareButtonAsksForTheScreenshotAndCloses) {
    // Set before opening, since the share button's visibility is decided by then.
    Settings().sharing = true;
    Open();
    ASSERT_TRUE(popup->share->gameObject()->activeSelf());
    popup->share->Press();
    h.StepFrames(1);
    // The press raises a request flag on the game controller; the window closes as well, so it
    // does not stay over the game.
    EXPECT_TRUE(gc->IsSharing);
    EXPECT_FALSE(window->activeSelf());
}

// Leaves the sharing setting untouched, so the test relies on it being off in the fixture's
// settings.
TEST_F(HintPopupTest, ShareButtonHiddenWithoutSharing) {
    Open();
    EXPECT_FALSE(popup->share->gameObject()->activeSelf());
}

}  // namespace
}  // namespace quiz::testing
