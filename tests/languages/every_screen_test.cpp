// Plays the real game in each of its languages and reads every text on every
// screen and popup: none may be English while the game is not, and none may be
// a key or an identifier instead of a text. The same tour at the normal and the
// largest text size checks that every text fits: no cut lines, no glyphs out of
// their box, no two texts on top of each other.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "core/game_controller.h"
#include "core/localization_item_type.h"
#include "core/text_size.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/storage/player_prefs.h"
#include "engine/testing/harness.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "loading/game_startup.h"
#include "loading/localized_text.h"
#include "menus/term_text.h"
#include "play/chose_an_answer_manager.h"
#include "play/life_manager.h"
#include "play/level_state_controller.h"
#include "loading/error_popup.h"
#include "popups/generic_popup_controller.h"
#include "popups/popup_settings.h"
#include "support/pixel_contrast.h"
#include "support/tap_targets.h"
#include "support/temp_dir.h"
#include "support/shown_session.h"
#include "support/text_fit.h"

namespace quiz {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Plays the game in a harness, once per test and Language value, by tapping object paths. Setup
// reads the texts of English and of the tour's language from the asset files into sets. A tour is
// a list of steps, each an action and an object that must be active afterwards; Inspect then
// compares the visible texts with the sets and runs the tap, contrast and fit checks. Steps lean
// on the screen the previous one left, so their order matters. Preferences and text scale are
// process-wide: setup writes the preferences before the game starts, and teardown closes them and
// resets the scale.
json ReadJson(const std::string& relative) {
    std::ifstream in(std::string(GEOQUIZ_ASSET_DIR) + "/" + relative);
    return json::parse(in);
}

// The form in which texts are compared: upper case, without spaces or newlines at the ends, so "
// Play\n" equals "PLAY". A blank text gives an empty string, which Collect uses to tell blank from
// filled.
std::string Upper(const std::string& s) {
    std::string t = ToUpperUtf8(s);
    const auto first = t.find_first_not_of(" \n");
    const auto last = t.find_last_not_of(" \n");
    return first == std::string::npos ? std::string() : t.substr(first, last - first + 1);
}

// Every text the game could show in one language: its term table, its content
// texts and its loading messages.
struct LanguageTexts {
    std::set<std::string> texts;  // upper case
    // Kept in their own case, because LooksLikeKey looks up the shown text unchanged.
    std::set<std::string> keys;   // term keys
};

// The two names mean the same language: file picks the content file and the loading entry
// ("english"), table the term table ("English"). A missing field or a value of the wrong type
// throws, which fails the test instead of leaving a set half filled.
LanguageTexts TextsOf(const std::string& file, const std::string& table) {
    LanguageTexts out;
    const json terms = ReadJson("i18n/" + table + ".json");
    for (auto it = terms.begin(); it != terms.end(); ++it) {
        out.keys.insert(it.key());
        out.texts.insert(Upper(it->get<std::string>()));
    }
    const json content = ReadJson("details/localizations/" + file + ".json");
    for (const auto& item : content.at("gameItems")) out.texts.insert(Upper(item.at("value").get<std::string>()));
    const json loading = ReadJson("details/settings/Loading.json");
    for (const auto& l : loading.at("localizations")) {
        // One file holds the loading messages of all languages; taking the others in would let
        // foreign texts pass as the tour's own.
        if (l.at("filename") != file) continue;
        const json& messages = l.at("messages");
        for (auto it = messages.begin(); it != messages.end(); ++it)
            if (it->is_string()) out.texts.insert(Upper(it->get<std::string>()));
        // The loop above takes just the string members, so this nested list has to be read
        // separately.
        for (const auto& step : messages.at("localizedLoadingSteps")) {
            out.texts.insert(Upper(step.at("loadingMessage").get<std::string>()));
            out.texts.insert(Upper(step.at("errorMessage").get<std::string>()));
        }
    }
    return out;
}

// Tours() fills this by position, so the order of the fields matters: {"english", "English",
// false, true} means the light theme with the safe palette.
struct Language {
    const char* file;
    const char* table;
    bool dark = false;
    bool safePalette = false;  // the colour-blind-safe palette
    int textSize = 100;        // per cent
};

class EveryScreen : public ::testing::TestWithParam<Language> {
protected:
    void SetUp() override {
        engine::Log::SetPrintEnabled(false);
        engine::testing::Harness::Options o;
        // A fresh folder makes the run a first start, with the popups that PassFirstStart expects.
        o.dataDir = dir_.path();
        // GEOQUIZ_SCREEN_SHOTS=<folder> draws the tour and keeps a picture of every step.
        if (const char* shots = std::getenv("GEOQUIZ_SCREEN_SHOTS")) {
            shots_ = shots;
            o.backend = "software";
        }
        h_ = std::make_unique<engine::testing::Harness>(o);
        // A fatal failure here makes gtest skip the test body, but TearDown still runs.
        ASSERT_TRUE(h_->ok()) << h_->initError();
        english_ = TextsOf("english", "English");
        own_ = TextsOf(GetParam().file, GetParam().table);
        const json loading = ReadJson("details/settings/Loading.json");
        // The names under which languages are offered; Check lets them through on any screen.
        for (const auto& l : loading.at("localizations")) endonyms_.insert(Upper(l.at("name").get<std::string>()));
        // The choices go into this run's own preferences, which the game would
        // otherwise open (empty) when it starts.
        ASSERT_TRUE(engine::PlayerPrefs::OpenDefault());
        if (GetParam().dark) engine::PlayerPrefs::SetInt("theme", 1);
        if (GetParam().safePalette) engine::PlayerPrefs::SetInt("colorBlindPalette", 1);
        engine::PlayerPrefs::SetInt(TextSizeSetting::kKey, GetParam().textSize);
        // Comes last so that theme, palette and text size are already stored when the game starts.
        StartGame();
    }
    void TearDown() override {
        // The text scale is static and would carry over from a 150% tour to the next test. The
        // harness is then torn down before the preferences close.
        engine::Text::SetTextScale(1);
        h_.reset();
        engine::PlayerPrefs::Close();
    }

    bool English() const { return std::string(GetParam().file) == "english"; }
    GameController* Gc() const { return GameController::Instance(); }

    // The controller is tested for null first, since there may be none yet. Returns false when the
    // limit of 30 runs out, so callers assert the result.
    bool Loaded() {
        return h_->StepUntil([this] { return Gc() && Gc()->IsDataReady() && Gc()->LoadingScreenClosed(); }, 30);
    }
    // The extra 0.6 gives the tapped screen time to open. A failed assertion leaves only this
    // function: helpers that must stop wrap the call in ASSERT_NO_FATAL_FAILURE, while step
    // actions with several taps run on and the loop around step.open() notices the failure.
    void Tap(const std::string& path) {
        auto st = h_->Tap(path);
        ASSERT_TRUE(st) << st.error();
        h_->Step(0.6f);
    }
    // Must start where the tab bar is shown, hence the BackToMenu before most calls. The index is
    // the button's place in Europe's list: the tour uses 0 to 3 for Flag, Capital, Country and
    // Letters, and 4 for Map. A level counts as open once it is ready and its question is no
    // longer paused.
    void OpenCategory(int index) {
        ASSERT_NO_FATAL_FAILURE(Tap("#main_canvas/TabBar/HomeTab"));
        ASSERT_NO_FATAL_FAILURE(Tap("#main_canvas/HomeScreen/Region_europe"));
        ASSERT_NO_FATAL_FAILURE(Tap("#main_canvas/CategoryScreen/List/CategoryButton[" + std::to_string(index) + "]"));
        ASSERT_TRUE(h_->StepUntil([] { return quiz::testing::ShownLevelReady() && !quiz::testing::ShownQuestion().isPaused; },
                                  10));
        h_->Step(1.f);
    }
    // Leaves a level or popup by loading the scene anew, so a step need not know the way back from
    // the one before it.
    void BackToMenu() {
        engine::SceneManager::LoadScene(0);
        ASSERT_TRUE(Loaded());
        h_->Step(0.5f);
    }
    void TapRight() {
        auto* mc = quiz::testing::ShownPart(&quiz::ScreenParts::options).get();
        // Without a shown set of options there is no right answer to press, as on a Letters board,
        // which the tour wins with a hint.
        ASSERT_TRUE(mc && mc->rightAnswerButton);
        mc->rightAnswerButton->Press();
        h_->Step(2.f);
    }
    // Presses one answer per call: the first wrong one that is visible, enabled and not yet
    // marked. Three calls therefore pick three different answers, which the loss step relies on.
    // With no options shown or none left, control falls through to the failure at the end.
    void TapWrong() {
        if (quiz::testing::ShownPart(&quiz::ScreenParts::options))
        for (auto& b : quiz::testing::ShownPart(&quiz::ScreenParts::options)->wrongAnswers) {
            if (!b || !b->gameObject()->activeInHierarchy() || !b->interactable()) continue;
            // An answer already shown wrong costs no second mistake: pick another.
            if (auto* a = b->GetComponent<engine::Animator>(); a && a->HasParameter("ClickedFalse") && a->GetBool("ClickedFalse"))
                continue;
            b->Press();
            h_->Step(2.f);
            return;
        }
        FAIL() << "no wrong answer left to pick";
    }

    // What the player reads: the texts of every active text element.
    void Collect(const engine::GameObject* o, std::vector<std::pair<std::string, std::string>>& out) const {
        // Ends the whole branch: children of an inactive object are not visible either.
        if (!o->activeInHierarchy()) return;
        // A blank text is normally just an unused label and is skipped. On an object that takes
        // its text from the language tables it is recorded as empty, so that Check can report it.
        const bool localized = o->GetComponent<TermText>() || o->GetComponent<LocalizedText>();
        for (auto* t : o->GetComponents<engine::Text>()) {
            if (!t->enabled()) continue;
            if (!Upper(t->text()).empty())
                out.emplace_back(o->Path(), t->text());
            else if (localized)
                out.emplace_back(o->Path(), "");  // a term the tables lack shows nothing
        }
        for (const auto* c : o->children()) Collect(c, out);
    }

    // A key, an identifier or a placeholder instead of a text.
    bool LooksLikeKey(const std::string& text) const {
        // Needs at least one underscore: "main_menu" matches, while "europe" does not and is left
        // to the key lookup at the end. Static, so the pattern is compiled once and not for each
        // text.
        static const std::regex snake("^[a-z0-9]+(_[a-z0-9]+)+$");
        if (std::regex_match(text, snake) || text == "Undefined" || text.find("{{") != std::string::npos ||
            text.find("}}") != std::string::npos)
            return true;
        // Catches a content type's own name shown in place of its text; the comparison is exact,
        // including case.
        for (int i = 0; i < kLocalizationItemTypeCount; ++i)
            if (text == ToString(static_cast<LocalizationItemType>(i))) return true;
        // An identifier: lower case, a term key, but not its own translation.
        return own_.keys.count(text) != 0 && own_.texts.count(Upper(text)) == 0;
    }

    // `only`: the one object the player sees (a loading screen covers the rest).
    void Check(const std::string& screen, const engine::GameObject* only = nullptr) {
        std::vector<std::pair<std::string, std::string>> shown;
        if (only) {
            Collect(only, shown);
        } else {
            // Kept objects are listed apart from those of the loaded scene, so both lists are
            // walked.
            for (const auto* root : engine::SceneManager::Roots()) Collect(root, shown);
            for (const auto* root : engine::SceneManager::KeptRoots()) Collect(root, shown);
        }
        // With no texts the loop below would check nothing and the screen would pass.
        EXPECT_FALSE(shown.empty()) << screen << ": nothing to read";
        for (const auto& [path, text] : shown) {
            EXPECT_FALSE(text.empty()) << screen << ": " << path << " shows no text";
            if (text.empty()) continue;
            const std::string up = Upper(text);
            // Has to come before the language check: "English" in the language list of a Spanish
            // game is right, though it may also be one of the English texts.
            if (endonyms_.count(up)) continue;  // each language is offered under its own name
            EXPECT_FALSE(LooksLikeKey(text)) << screen << ": " << path << " shows a key: \"" << text << "\"";
            // An English game is checked for blanks and keys, but the comparison below would have
            // nothing to tell apart.
            if (English()) continue;
            // One character is an icon ("i", "+", "<") or a tile, which the board tests cover.
            if (GlyphCountOf(text) <= 1) continue;
            // A word spelt the same in both languages passes, since it is in both sets. So does a
            // text in neither set, such as one put together while the game runs.
            const bool english = english_.texts.count(up) && !own_.texts.count(up);
            EXPECT_FALSE(english) << screen << ": " << path << " is English: \"" << text << "\"";
            // Russian is written in Cyrillic, so here a Latin letter gives away a foreign text
            // even when it is in neither set.
            if (std::string(GetParam().file) == "russian") {
                EXPECT_EQ(text.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"), std::string::npos)
                    << screen << ": " << path << " has Latin letters: \"" << text << "\"";
            }
        }
    }
    // Counts the bytes that start a UTF-8 character and skips continuation bytes, whose top bits
    // are 10. "é" is C3 A9: C3 counts, A9 does not, giving 1 where size() gives 2.
    static std::size_t GlyphCountOf(const std::string& s) {
        std::size_t n = 0;
        for (unsigned char c : s) n += (c & 0xC0) != 0x80;
        return n;
    }

    // The privacy notice, the ad question and the language popup of a first
    // start, answered in the tour's language (English dismisses the popup).
    void PassFirstStart(bool checkLanguagePopup) {
        const std::string popup = "#main_canvas/GenericPopupContainer/Wrapper/ScrollView/Viewport/Content/LanguagesPopup/";
        const std::string pages = "#main_canvas/GenericPopupContainer/Wrapper/ScrollView/Viewport/Content/";
        // Works once per run and has to be the first thing a test does, because the three popups
        // belong to a first start and come in this order.
        ASSERT_TRUE(Loaded());
        h_->Step(1.f);
        ASSERT_NE(h_->Find(pages + "GdprConfirmPopup/Confirm"), nullptr) << "no privacy notice on the first start";
        ASSERT_NO_FATAL_FAILURE(Tap(pages + "GdprConfirmPopup/Confirm"));
        ASSERT_NO_FATAL_FAILURE(Tap(pages + "GdprAdsPopup/No"));
        ASSERT_NE(h_->Find(popup + "Language_" + GetParam().file), nullptr) << "no language popup on the first start";
        // checkLanguagePopup matters in this branch alone; the other languages pick their button
        // without reading the popup.
        if (English()) {
            if (checkLanguagePopup) Check("language popup");
            // Dismissed with the back key: the game stays English, and says so.
            ASSERT_TRUE(h_->Key("escape"));
            h_->Step(0.6f);
        } else {
            ASSERT_NO_FATAL_FAILURE(Tap(popup + "Language_" + GetParam().file));
            // The tour begins on the home screen, so the game must be ready again after the
            // language is picked.
            ASSERT_TRUE(Loaded());
        }
        h_->Step(1.f);
    }

    // What a player could fault on the screen now shown: texts in the wrong
    // language, small or crowded controls, faint texts and icons, texts that
    // do not fit.
    void Inspect(const std::string& screen, const engine::GameObject* shown) {
        // rfind with position 0 is a prefix test: "loading after deleting all progress" passes the
        // loading screen alone, other names pass null and have all roots read. The step's name
        // thus decides what is checked, so take care when renaming one.
        Check(screen, screen.rfind("loading", 0) == 0 ? shown : nullptr);
        // ADD_FAILURE does not end the test, so one run reports the faults of all the screens it
        // reaches.
        for (const std::string& fault : testing::TapTargetFaults(*h_)) ADD_FAILURE() << screen << ": " << fault;
        for (const std::string& fault : testing::ContrastFaults(*h_)) ADD_FAILURE() << screen << ": " << fault;
        for (const std::string& fault : testing::TextFitFaults(*h_))
            ADD_FAILURE() << screen << " at " << GetParam().textSize << "%: " << fault;
        if (!shots_.empty()) {
            std::string file = screen;
            for (char& ch : file)
                if (ch == ' ') ch = '_';
            // For example, "list europe" on the German tour at 150% is saved as
            // german_150_list_europe.png.
            EXPECT_TRUE(h_->Screenshot(shots_ + "/" + GetParam().file + (GetParam().dark ? "_dark_" : "_") +
                                       std::to_string(GetParam().textSize) + "_" + file + ".png"));
        }
    }

    // Empty unless the environment variable is set, and then no pictures are written.
    std::string shots_;
    TempDir dir_{"geoquiz-every-screen"};
    // Declared after the folder, so even without TearDown the harness would be destroyed before
    // the folder it writes to.
    std::unique_ptr<engine::testing::Harness> h_;
    // On an English tour both hold the same texts.
    LanguageTexts english_, own_;
    std::set<std::string> endonyms_;
};

TEST_P(EveryScreen, ShowsOnlyTheGamesLanguage) {
    const std::string lang = GetParam().file;
    // The privacy notice and the ad question come first, in the player's language too.
    ASSERT_NO_FATAL_FAILURE(PassFirstStart(true));

    struct Step {
        std::string screen;
        std::function<void()> open;
        std::string shown;  // an object that is on screen once the step is done
    };
    // Turns a path into an action for later. The path is captured by value, since the argument is
    // gone by the time the step runs.
    const auto tap = [this](std::string path) { return [this, path] { Tap(path); }; };
    std::vector<Step> steps = {
        {"home", [] {}, "#main_canvas/HomeScreen/Region_all/Title"},
        {"settings", tap("#main_canvas/TabBar/SettingsTab"), "#main_canvas/SettingsRoot/Setting_Screen"},
        {"accessibility", tap("#main_canvas/SettingsRoot/Setting_Screen/AccessibilityRow/Go"),
         "#main_canvas/GenericPopupContainer/Wrapper/ScrollView/Viewport/Content/AccessibilityPopup/Rows"},
        {"languages", [&] {
             // Closes the accessibility popup of the step before. Many steps begin this way, by
             // leaving the screen their predecessor opened.
             ASSERT_TRUE(h_->Key("escape"));
             h_->Step(0.6f);
             Tap("#main_canvas/SettingsRoot/Setting_Screen/LanguageRow/Go");
         },
         "#main_canvas/SettingsRoot/Lang_Screen"},
        {"about", [&] {
             Tap("#main_canvas/SettingsRoot/Lang_Screen/Header/Back");
             Tap("#main_canvas/SettingsRoot/Setting_Screen/InfoRow/Go");
         },
         "#main_canvas/SettingsRoot/Info_Screen"},
        {"delete question", tap("#main_canvas/SettingsRoot/Info_Screen/DeleteAll"),
         "#main_canvas/GenericPopupContainer/Wrapper/ScrollView/Viewport/Content/ConfirmPopup"},
        {"learn", [&] {
             // Cancelled here, because confirming wipes the progress; the real deletion waits for
             // the end of the tour.
             Tap("#main_canvas/GenericPopupContainer/Wrapper/ScrollView/Viewport/Content/ConfirmPopup/Buttons/Cancel");
             Tap("#main_canvas/TabBar/LearnTab");
         },
         "#main_canvas/LearnScreen"},
        {"error popup", [&] {
             Tap("#main_canvas/TabBar/HomeTab");
             const auto& loading = GameStartup::LoadingSettings();
             // No loading step fails in this tour, so the popup is opened by hand with the message
             // and title that the loading settings hold for this language.
             Gc()->errorMessage = loading.getByTypeAndLanguage(LoadingStepType::game_data, lang).errorMessage;
             PopupSettings settings;
             settings.title = loading.getErrorPopupTitle(lang);
             GameStartup::popup()->Open<ErrorPopup>(settings);
             h_->Step(0.6f);
         },
         "#main_canvas/GenericPopupContainer/Wrapper/ScrollView/Viewport/Content/ErrorPopup/Buttons/Reload"},
    };
    for (const char* region : {"all", "europe", "asia", "africa", "na", "sa", "oceania"})
        steps.push_back({std::string("list ") + region, [&, region] {
                             // The first region in the list also has to close the error popup left
                             // by the step before. The pointer is compared as a std::string so
                             // that the characters count, not the address.
                             if (region == std::string("all")) GameStartup::popup()->Close();
                             Tap("#main_canvas/TabBar/HomeTab");
                             Tap(std::string("#main_canvas/HomeScreen/Region_") + region);
                         },
                         "#main_canvas/CategoryScreen/List/CategoryButton[3]"});
    const char* modes[] = {"Flag", "Capital", "Country", "Letters"};
    // m is both the place in modes and the index of the category button, so the names must stay in
    // the order of the list. It is captured by value because the actions run after this loop has
    // ended.
    for (int m = 0; m < 4; ++m) {
        const std::string mode = modes[m];
        steps.push_back({"question " + mode, [&, m] {
                             BackToMenu();
                             OpenCategory(m);
                         },
                         mode == "Letters" ? "#main_canvas/Level/Letters/Board" : "#main_canvas/AnswerBox/Answer0"});
        steps.push_back({"hints " + mode, tap("#main_canvas/TopBar/Hints"), "#main_canvas/Popups/HintsPopup/Panel"});
        if (mode == "Letters") {
            steps.push_back({"win Letters", [&] {
                                 // Letters has no answer buttons, so it is won through the hints
                                 // popup that the step before left open, with coins added first.
                                 Gc()->EarnCoins(1000, false);
                                 // A hint closes the window; the word is checked once it is closed.
                                 Tap("#main_canvas/Popups/HintsPopup/Panel/Buttons/Hint3");
                                 h_->Step(2.f);
                             },
                             "#main_canvas/Popups/WinPopup/Main"});
        } else {
            steps.push_back({"win " + mode, [&] {
                                 // Here the hints popup has to be closed before the right answer
                                 // is pressed.
                                 ASSERT_TRUE(h_->Key("escape"));
                                 h_->Step(0.6f);
                                 TapRight();
                             },
                             "#main_canvas/Popups/WinPopup/Main"});
        }
    }
    steps.push_back({"simple win popup", [&] {
                         BackToMenu();
                         OpenCategory(0);
                         // Switched on directly, as the right answers in this tour lead to
                         // WinPopup instead.
                         h_->Find("#main_canvas/Popups/SimpleWinPopup")->SetActive(true);
                         h_->Step(1.f);
                     },
                     "#main_canvas/Popups/SimpleWinPopup/Panel"});
    steps.push_back({"pause menu", [&] {
                         // It was switched on by hand and has to be switched off the same way
                         // before the menu button is tapped.
                         h_->Find("#main_canvas/Popups/SimpleWinPopup")->SetActive(false);
                         Tap("#main_canvas/TopBar/Menu");
                     },
                     "#main_canvas/Popups/MenuPopup/Panel"});
    steps.push_back({"shop", [&] {
                         Tap("#main_canvas/Popups/MenuPopup/Panel/Buttons/BackToGame");
                         Tap("#main_canvas/Popups/ShopPanel/HintBar/Shop");
                     },
                     "#main_canvas/Popups/ShopPanel/Shop/Panel"});
    steps.push_back({"loss", [&] {
                         Tap("#main_canvas/Popups/ShopPanel/Shop/Panel/Close");
                         h_->Step(1.f);
                         // Three mistakes lose the game. The question is still the one opened for
                         // the simple win popup; no step in between has answered it.
                         for (int i = 0; i < 3; ++i) TapWrong();
                         h_->Step(1.f);
                     },
                     "#main_canvas/Popups/LoseScreen/Panel"});
    steps.push_back({"completion", [&] {
                         BackToMenu();
                         OpenCategory(1);
                         ASSERT_TRUE(quiz::testing::ShownPart(&quiz::ScreenParts::lives));
                         // Shows the screen directly instead of playing a whole category to its
                         // end.
                         quiz::testing::ShownPart(&quiz::ScreenParts::lives)->Show_CompleteCategoryScreen();
                         h_->Step(1.5f);
                     },
                     "#main_canvas/Popups/CompleteScreen/Panel"});

    steps.push_back({"pairs regions", [&] {
                         BackToMenu();
                         Tap("#main_canvas/TabBar/HomeTab");
                         Tap("#main_canvas/HomeScreen/MainButtons/Pairs");
                         h_->Step(1.f);
                     },
                     "#main_canvas/RegionPanel/Region_europe"});
    steps.push_back({"pairs kinds", tap("#main_canvas/RegionPanel/Region_europe"), "#main_canvas/KindPanel"});
    steps.push_back({"pairs flags", [&] {
                         Tap("#main_canvas/KindPanel/FlagsAndNames");
                         h_->Step(1.f);
                     },
                     "#main_canvas/Cards/0"});
    // The Map mode: highlighted places answered until a "find it" map asks
    // for a tap, with its zoom and pan buttons.
    steps.push_back({"question Map find it", [&] {
                         BackToMenu();
                         OpenCategory(4);
                         const char* controls = "#main_canvas/Level/MapQuestion/View/Controls";
                         // Which question asks for a tap is not fixed, so up to eight are tried.
                         // Find is called twice because the object may be missing or merely
                         // inactive. If no such map turns up, the loop just ends and the test for
                         // the step's object reports it.
                         for (int i = 0; i < 8 && !(h_->Find(controls) && h_->Find(controls)->activeInHierarchy()); ++i) {
                             TapRight();
                             Tap("#main_canvas/Popups/WinPopup/Main/Continue");
                             h_->Step(1.5f);
                         }
                     },
                     "#main_canvas/Level/MapQuestion/View/Controls/ZoomIn"});
    steps.push_back({"learn card turned", [&] {
                         BackToMenu();
                         Tap("#main_canvas/TabBar/LearnTab");
                         Tap("#main_canvas/LearnScreen/Pages/Page0/Content/CountryCard");
                     },
                     "#main_canvas/LearnScreen/Pages/Page0/Content/CountryCard/Back/Locator"});
    steps.push_back({"loading after deleting all progress", [&] {
                         BackToMenu();
                         Tap("#main_canvas/TabBar/SettingsTab");
                         Tap("#main_canvas/SettingsRoot/Setting_Screen/InfoRow/Go");
                         Tap("#main_canvas/SettingsRoot/Info_Screen/DeleteAll");
                         // Goes past the Tap helper on purpose: its wait of 0.6 could outlast the
                         // loading screen, while three frames keep it in view for the check.
                         ASSERT_TRUE(h_->Tap("#main_canvas/GenericPopupContainer/Wrapper/ScrollView/Viewport/Content/ConfirmPopup/Buttons/Confirm"));
                         h_->StepFrames(3);
                     },
                     "#main_canvas/LoadingScreen"});
    steps.push_back({"home after deleting all progress", [&] {
                         ASSERT_TRUE(Loaded());
                         h_->Step(1.f);
                         // The deletion must spare the chosen language, stored under its file
                         // name, such as "german".
                         EXPECT_EQ(engine::PlayerPrefs::GetString("language"), lang);
                     },
                     "#main_canvas/HomeScreen/Region_all/Title"});

    for (const auto& step : steps) {
        SCOPED_TRACE(step.screen);
        // A step that fails to open ends the tour, as those after it start from its screen. Faults
        // found by Inspect do not.
        ASSERT_NO_FATAL_FAILURE(step.open());
        const auto* shown = h_->Find(step.shown);
        ASSERT_TRUE(shown && shown->activeInHierarchy()) << step.shown << " is not on screen";
        Inspect(step.screen, shown);
        if (step.screen == "languages") {
            // Exactly the language in use is ticked.
            for (const char* other : {"english", "russian", "spanish", "german", "french", "portuguese"}) {
                auto* mark = h_->Find(std::string("#main_canvas/SettingsRoot/Lang_Screen/Lang_") + other + "/checkmark");
                ASSERT_NE(mark, nullptr) << other;
                // activeSelf reads the tick's own switch. Over the six names it has to be on once,
                // for lang, and off for the other five.
                EXPECT_EQ(mark->activeSelf(), lang == other) << other;
            }
        }
    }
}

// The screens the long tour does not stop at: the statistics, a Map question
// that shows its highlighted place, and the daily challenge.
TEST_P(EveryScreen, StatsMapAndDailyToo) {
    // This test has a harness and data folder of its own, so the first-start popups appear again.
    ASSERT_NO_FATAL_FAILURE(PassFirstStart(false));
    struct Step {
        std::string screen;
        std::function<void()> open;
        std::string shown;
    };
    // Needed for the daily challenge alone; OpenCategory does the same waiting itself.
    const auto levelReady = [this] {
        ASSERT_TRUE(h_->StepUntil(
            [] { return quiz::testing::ShownLevelReady() && !quiz::testing::ShownQuestion().isPaused; }, 10));
        h_->Step(1.f);
    };
    const Step steps[] = {
        {"stats", [&] { Tap("#main_canvas/TabBar/StatsTab"); }, "#main_canvas/StatsScreen"},
        {"question Map highlighted", [&] { OpenCategory(4); }, "#main_canvas/AnswerBox/Answer0"},
        {"daily", [&] {
             // The step before ended inside a Map level, where the home tab cannot be tapped.
             BackToMenu();
             Tap("#main_canvas/TabBar/HomeTab");
             Tap("#main_canvas/HomeScreen/DailyCard/Play");
             levelReady();
         },
         "#main_canvas/TopBar/Menu"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.screen);
        ASSERT_NO_FATAL_FAILURE(step.open());
        const auto* shown = h_->Find(step.shown);
        ASSERT_TRUE(shown && shown->activeInHierarchy()) << step.shown << " is not on screen";
        Inspect(step.screen, shown);
    }
}

// Six languages at the normal text size, two of them in the dark theme and in
// the colour-blind-safe palette too, and six at the largest text size.
std::vector<Language> Tours() {
    const std::pair<const char*, const char*> languages[] = {{"english", "English"}, {"russian", "Russian"},
                                                            {"spanish", "Spanish"}, {"german", "German"},
                                                            {"french", "French"},   {"portuguese", "Portuguese"}};
    std::vector<Language> out;
    // Six plain tours, four with theme or palette and six at 150% make 16, and each runs both
    // tests above.
    for (const auto& [file, table] : languages) out.push_back({file, table});
    out.push_back({"english", "English", true});
    out.push_back({"russian", "Russian", true});
    out.push_back({"english", "English", false, true});
    // The English palette tour is light and this one dark, so the safe palette is seen in both
    // themes.
    out.push_back({"russian", "Russian", true, true});
    for (const auto& [file, table] : languages) out.push_back({file, table, false, false, 150});
    return out;
}

// gtest requires unique test names made of letters, digits and underscores. The suffixes keep
// tours of one language apart: RussianDarkSafePalette, English_150. A new field in Language that
// tells two tours apart needs a suffix here too.
INSTANTIATE_TEST_SUITE_P(Languages, EveryScreen, ::testing::ValuesIn(Tours()),
                         [](const ::testing::TestParamInfo<Language>& info) {
                             return std::string(info.param.table) + (info.param.dark ? "Dark" : "") +
                                    (info.param.safePalette ? "SafePalette" : "") +
                                    (info.param.textSize != 100 ? "_" + std::to_string(info.param.textSize) : "");
                         });

}  // namespace
}  // namespace quiz
