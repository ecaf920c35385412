// The standard popups in the real popup frame over a small scene: the consent
// flow and where its answers go, the privacy page and "my data", the settings
// page's controls, the rate prompt, more games and the cloud-save pages.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/game_controller.h"
#include "core/game_version.h"
#include "core/sprite_color.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/scene_manager.h"
#include "engine/services/rate_prompt.h"
#include "engine/services/translation.h"
#include "engine/storage/files.h"
#include "engine/storage/player_prefs.h"
#include "engine/testing/harness.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "loading/game_startup.h"
#include "menus/about_popup.h"
#include "popups/gdpr_ads_popup.h"
#include "menus/gdpr_confirm_popup.h"
#include "popups/generic_popup_controller.h"
#include "monetization/monetization_popup.h"
#include "menus/more_games_button.h"
#include "menus/more_games_popup.h"
#include "popups/popup_text.h"
#include "popups/privacy_popup.h"
#include "play/rate_popup.h"
#include "popups/saved_progress_popup.h"
#include "play/settings_popup.h"
#include "play/sugget_gp_games_popup.h"
#include "support/test_paths.h"

namespace quiz::testing {
namespace {

namespace fs = std::filesystem;

// Just the controller and a tagged canvas. The popup frame is not part of the scene; it is found
// under Canvas once a popup has been opened.
constexpr const char* kScene = R"({"roots": [
    {"name": "GameController", "components": [{"type": "GameController"}]},
    {"name": "Canvas", "tag": "main_canvas", "rect": {"size": [1080, 1920]}, "components": [{"type": "Canvas"}]}]})";

// Every page is looked up below this path, so renaming a level of the popup frame breaks all the
// lookups made through Page.
constexpr const char* kPage = "Canvas/GenericPopupContainer/Wrapper/ScrollView/Viewport/Content/";

// Each test gets its own preference database, save file and settings, and drives the popups by
// tapping objects at their paths. Tests change the settings through the shared pointer after they
// are installed, which works only while the controller keeps that same object.
class StandardPopups : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetPrintEnabled(false);
        GameController::Hooks() = {};
        dir_ = fs::temp_directory_path() / ("geoquiz_std_popups_" + std::to_string(::getpid()));
        // Process ids are reused, so a folder left by an earlier run may have the same name.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // A database of its own keeps the test away from other stored preferences. The file name
        // matters too: the data page test looks for prefs.db in the text shown.
        ASSERT_TRUE(engine::PlayerPrefs::Open((dir_ / "prefs.db").string()));
        engine::PlayerPrefs::DeleteAll();
        engine::Translation::Reset();
        auto table = engine::Files::ReadAllText(std::string(GEOQUIZ_ASSET_DIR) + "/i18n/English.json");
        ASSERT_TRUE(table);
        ASSERT_TRUE(engine::Translation::LoadTable("English", *table));
        engine::Translation::SetLanguage("English");
        GameStartup::LoadingSettings().localizations = {Localization("English", "english"),
                                                        Localization("Русский", "russian")};
        engine::RatePrompt::ClearRequests();
        // Stands in for opening a store page and reports success, so tapping Rate leaves the test
        // program alone while the request can still be counted.
        engine::RatePrompt::SetOpener([](const std::string&) { return engine::Status::Ok(); });

        auto prefab = engine::Prefab::Parse(kScene, "scenes/standard_popups_test.json");
        ASSERT_TRUE(prefab.ok()) << prefab.error();
        engine::SceneManager::LoadSceneFromPrefab(*prefab, "_StandardPopups");
        h.StepFrames(1);
        gc = GameController::Instance();
        ASSERT_NE(gc, nullptr);
        // Starts from default values and not from the game's asset, so a test has to set the
        // options it depends on.
        settings = std::make_shared<GameSettings>();
        // The reds, 0.1 and 0.7, differ clearly, so a test can tell from one channel which of the
        // two slots a button shows.
        settings->colors = {{ThemeColorEnum::Primary, Color(engine::Color{0.1f, 0.4f, 0.85f, 1})},
                            {ThemeColorEnum::Secondary, Color(engine::Color{0.7f, 0.35f, 0.f, 1})}};
        gc->InstallGameSettings(settings);
        gc->CreateSaveManager((dir_ / "saves.json").string());
        popups = gc->gameObject()->AddComponent<GenericPopupController>();
        GameStartup::SetPopup(popups);
        h.StepFrames(1);
    }

    void TearDown() override {
        // The registered pointer goes first, then the scene that owns the popup. The database is
        // closed after that and before its folder is deleted.
        GameStartup::SetPopup(nullptr);
        engine::SceneManager::Reset();
        h.StepFrames(1);
        GameController::Hooks() = {};
        engine::RatePrompt::SetOpener({});
        engine::PlayerPrefs::Close();
        fs::remove_all(dir_);
    }

    std::string Page(const std::string& path) const { return std::string(kPage) + path; }
    // The frames after the tap give the popup time to react before the caller looks at it. A
    // failed tap ends only this helper, and the test goes on with the failure recorded.
    void TapPage(const std::string& path) {
        ASSERT_TRUE(h.Tap(Page(path))) << path;
        h.StepFrames(2);
    }
    // False for an object that does not exist as well as for a hidden one, so a page is free to
    // leave a control out or to switch it off.
    bool Active(const std::string& path) const {
        engine::GameObject* o = h.Find(Page(path));
        return o && o->activeInHierarchy();
    }
    int Pages() const { return static_cast<int>(popups->pages.size()); }
    // A missing button gives Neutral, which no case expects, so it shows up as a mismatch and not
    // as a crash.
    ThemeColorEnum Highlight(const std::string& path) const {
        engine::GameObject* o = h.Find(Page(path));
        return o ? o->GetComponent<SpriteColor>()->key : ThemeColorEnum::Neutral;
    }

    engine::testing::Harness h;
    GameController* gc = nullptr;
    std::shared_ptr<GameSettings> settings;
    GenericPopupController* popups = nullptr;

private:
    fs::path dir_;
};

TEST_F(StandardPopups, ConsentCannotBeClosedBeforeConfirmAndClosesAtOnceWithoutAds) {
    // With both ad sources off there is no ad question to follow, so Confirm ends the popup at
    // once.
    settings->raveloAds = settings->adMob = false;
    popups->Open<GdprConfirmPopup>(ThemeColorEnum::Positive);
    h.StepFrames(2);
    EXPECT_FALSE(popups->CanBeClosed());
    // The assert only says that the key press was delivered. That the popup ignored it is checked
    // two lines down.
    ASSERT_TRUE(h.Key("escape"));
    h.StepFrames(2);
    EXPECT_TRUE(popups->isOpened);
    EXPECT_FALSE(h.Find("Canvas/GenericPopupContainer/Wrapper/CloseButton")->activeSelf());

    TapPage("GdprConfirmPopup/Confirm");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("confirmed"), 1);
    EXPECT_TRUE(popups->CanBeClosed());
    EXPECT_FALSE(popups->isOpened);

    // Once confirmed, a later consent popup can be closed from the start.
    popups->Open<GdprConfirmPopup>(ThemeColorEnum::Positive);
    // The stored "confirmed" value of the first half is still there, and it is what leaves this
    // second popup unlocked.
    h.StepFrames(1);
    EXPECT_TRUE(popups->CanBeClosed());
}

TEST_F(StandardPopups, EitherAdAnswerAfterConfirmClosesTheWholePopupAndIsStored) {
    struct Case {
        const char* button;
        int gdpr;
        bool nonPersonalised;
    };
    // Yes is stored as 0 and No as 1, so the stored number says whether personalised ads were
    // refused.
    for (const Case c : {Case{"Yes", 0, false}, Case{"No", 1, true}}) {
        SCOPED_TRACE(c.button);
        // Also forgets "confirmed", so the second answer starts from the same locked consent page
        // as the first.
        engine::PlayerPrefs::DeleteAll();
        settings->adMob = true;
        // The setting starts as the opposite of the expected answer, so the checks below can pass
        // only if the tap changed what is read.
        settings->nonpersonalizedAds = !c.nonPersonalised;
        popups->Open<GdprConfirmPopup>(ThemeColorEnum::Positive);
        h.StepFrames(2);
        TapPage("GdprConfirmPopup/Confirm");
        // The ad page is put on top of the consent page, which stays underneath as the first of
        // two.
        ASSERT_EQ(Pages(), 2);
        EXPECT_TRUE(Active("GdprAdsPopup"));
        TapPage(std::string("GdprAdsPopup/") + c.button);
        EXPECT_FALSE(popups->isOpened);
        // The default of -1 keeps a missing answer apart from a stored 0, which means Yes.
        EXPECT_EQ(engine::PlayerPrefs::GetInt("gdpr", -1), c.gdpr);
        // What the ad layer reads follows the answer at once.
        EXPECT_EQ(gc->NonpersonalizedAds(), c.nonPersonalised);
        EXPECT_EQ(GdprAdsPopup::NonPersonalised(), c.nonPersonalised);
    }
}

TEST_F(StandardPopups, TheAdPageReachedFromPrivacyReturnsToIt) {
    settings->adMob = true;
    popups->Open<PrivacyPopup>();
    h.StepFrames(2);
    TapPage("PrivacyPopup/Ads");
    ASSERT_EQ(Pages(), 2);
    TapPage("GdprAdsPopup/No");
    EXPECT_TRUE(popups->isOpened);
    // Here the answer removes only the ad page. After the consent page the same buttons close the
    // whole popup, so the page below decides what happens.
    EXPECT_EQ(Pages(), 1);
    EXPECT_TRUE(Active("PrivacyPopup"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("gdpr", -1), 1);
}

TEST_F(StandardPopups, TheAdPageHighlightsTheStoredAnswer) {
    struct Case {
        int stored;  // -1: no answer yet, the setting decides
        bool setting;
        ThemeColorEnum yes, no;
    };
    // Secondary marks the chosen button. In the first two rows the stored answer goes against the
    // setting and wins: stored 1 with the setting off still marks No. In the last two nothing is
    // stored, so the setting picks the button.
    const Case cases[] = {
        {1, false, ThemeColorEnum::Primary, ThemeColorEnum::Secondary},
        {0, true, ThemeColorEnum::Secondary, ThemeColorEnum::Primary},
        {-1, true, ThemeColorEnum::Primary, ThemeColorEnum::Secondary},
        {-1, false, ThemeColorEnum::Secondary, ThemeColorEnum::Primary},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        engine::PlayerPrefs::DeleteAll();
        // For -1 the key is left out altogether, since a missing key is what stands for no answer.
        if (c.stored >= 0) engine::PlayerPrefs::SetInt("gdpr", c.stored);
        settings->nonpersonalizedAds = c.setting;
        popups->Open<GdprAdsPopup>();
        h.StepFrames(3);
        EXPECT_EQ(Highlight("GdprAdsPopup/Yes"), c.yes);
        EXPECT_EQ(Highlight("GdprAdsPopup/No"), c.no);
        // The highlight is the palette colour of the slot, on the button itself.
        auto shown = h.Find(Page("GdprAdsPopup/No"))->GetComponent<engine::Image>()->color();
        // 0.7 is the red of Secondary and 0.1 that of Primary, as set in SetUp.
        EXPECT_FLOAT_EQ(shown.r, c.no == ThemeColorEnum::Secondary ? 0.7f : 0.1f);
        popups->Close();
        h.StepFrames(2);
    }
}

TEST_F(StandardPopups, MyDataShowsWhatIsStoredAndDeleteAllAsksFirst) {
    popups->Open<PrivacyPopup>();
    h.StepFrames(2);
    EXPECT_FALSE(Active("PrivacyPopup/DataPanel"));
    TapPage("PrivacyPopup/MyData");
    ASSERT_TRUE(Active("PrivacyPopup/DataPanel"));
    const std::string shown = h.Text(Page("PrivacyPopup/DataPanel/Text"));
    // The text must name the save file's path, the preference database and the language key, so
    // the player sees where the data lies. The whole text is printed if one is missing.
    EXPECT_NE(shown.find(gc->Path()), std::string::npos) << shown;
    EXPECT_NE(shown.find("prefs.db"), std::string::npos) << shown;
    EXPECT_NE(shown.find("language"), std::string::npos) << shown;
    // Nothing is fetched, so no loading circle is left on the screen.
    EXPECT_EQ(h.Find("Canvas/LoadingCircle"), nullptr);

    EXPECT_FALSE(Active("PrivacyPopup/DataPanel/ConfirmRow"));
    // The first tap only opens the confirm row. Cancel then hides the row and leaves the delete
    // button on offer, so the player can ask again.
    TapPage("PrivacyPopup/DataPanel/DeleteAll");
    EXPECT_TRUE(Active("PrivacyPopup/DataPanel/ConfirmRow"));
    TapPage("PrivacyPopup/DataPanel/ConfirmRow/Buttons/Cancel");
    EXPECT_FALSE(Active("PrivacyPopup/DataPanel/ConfirmRow"));
    EXPECT_TRUE(Active("PrivacyPopup/DataPanel/DeleteAll"));
}

TEST_F(StandardPopups, OutsideAddressesAreOfferedOnlyWhenReal) {
    struct Case {
        const char* url;
        bool real;
    };
    // Example domains count as not real, also with a subdomain or in capitals, and so do an empty
    // text and schemes other than http and https. The last row guards against a plain search for
    // the text: notexample.com contains example.com but is a different domain.
    const Case cases[] = {
        {"https://geoquiz.example.com/privacy", false},
        {"https://example.com/privacy", false},
        {"https://EXAMPLE.org", false},
        {"market://details?id=com.geoquiz.game", false},
        {"", false},
        {"javascript:alert(1)", false},
        {"https://geoquiz.app/privacy", true},
        {"http://notexample.com/p", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // The helper and the page are checked with the same address, so the link on the page
        // cannot drift from the rule.
        EXPECT_EQ(popup_text::IsRealAddress(c.url), c.real);
        settings->policyLink = c.url;
        popups->Open<PrivacyPopup>();
        h.StepFrames(2);
        EXPECT_EQ(Active("PrivacyPopup/Policy"), c.real);
        popups->Close();
        h.StepFrames(2);
    }
}

TEST_F(StandardPopups, SettingsPageShowsOnlyTheControlsThatApply) {
    struct Case {
        int languages;
        bool consent, cloud;
    };
    // Consent and cloud are never on together, so a control tied to the wrong setting is caught.
    // The first case has a single language and nothing else, and expects none of the three.
    for (const Case c : {Case{1, false, false}, Case{2, true, false}, Case{2, false, true}}) {
        SCOPED_TRACE(c.languages);
        // Going from one language back to two adds an empty entry, which the next line fills in.
        GameStartup::LoadingSettings().localizations.resize(static_cast<std::size_t>(c.languages));
        if (c.languages > 1) GameStartup::LoadingSettings().localizations[1] = Localization("Русский", "russian");
        settings->GDPRconsent = c.consent;
        settings->googlePlaySaves = c.cloud;
        popups->Open<SettingsPopup>();
        h.StepFrames(2);
        EXPECT_EQ(Active("SettingsPopup/Language"), c.languages > 1);
        EXPECT_EQ(Active("SettingsPopup/Privacy"), c.consent);
        EXPECT_EQ(Active("SettingsPopup/Cloud"), c.cloud);
        popups->Close();
        h.StepFrames(2);
    }
}

TEST_F(StandardPopups, SettingsSwitchesAlwaysShowTheCurrentState) {
    // Stored before the page opens, to prove that it starts from the saved state. Music has no
    // stored value and counts as on.
    engine::PlayerPrefs::SetInt("Sounds", 0);
    auto* page = popups->Open<SettingsPopup>();
    int changes = 0;
    // The event is expected for both switches despite its name: two rounds of two taps make the
    // four changes counted at the end.
    page->OnSoundsChange.Add([&changes] { ++changes; });
    h.StepFrames(2);
    // Off is grey and says so; on is the button's own colour.
    auto grey = [&](const char* button) {
        const auto c = h.Find(Page(std::string("SettingsPopup/") + button))->GetComponent<engine::Image>()->color();
        // Grey has nearly equal red and blue. A colour like Primary, with 0.1 against 0.85,
        // differs by 0.75 and is far from the limit.
        return std::abs(c.r - c.b) < 0.15f;
    };
    auto state = [&](const char* button) { return h.Text(Page(std::string("SettingsPopup/") + button + "/State")); };
    EXPECT_FALSE(grey("Music"));
    EXPECT_EQ(state("Music"), "On");
    EXPECT_TRUE(grey("Sounds"));
    EXPECT_EQ(state("Sounds"), "Off");
    // The first round flips both switches and the second flips them back, so each is seen going
    // both ways. Colour, label and stored value have to agree after every tap.
    for (int round = 0; round < 2; ++round) {
        TapPage("SettingsPopup/Music");
        TapPage("SettingsPopup/Sounds");
        const bool flipped = round == 0;
        EXPECT_EQ(grey("Music"), flipped);
        EXPECT_EQ(state("Music"), flipped ? "Off" : "On");
        EXPECT_EQ(grey("Sounds"), !flipped);
        EXPECT_EQ(state("Sounds"), flipped ? "On" : "Off");
        EXPECT_EQ(engine::PlayerPrefs::GetInt("Music", 1), flipped ? 0 : 1);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("Sounds", 1), flipped ? 1 : 0);
    }
    EXPECT_EQ(changes, 4);
}

TEST_F(StandardPopups, TheLanguagePageCountsAsChosenOnlyWhenTheWholePopupCloses) {
    popups->Open<SettingsPopup>();
    h.StepFrames(2);
    TapPage("SettingsPopup/Language");
    ASSERT_EQ(Pages(), 2);
    // Going back leaves the settings page open, so the popup as a whole has not closed and nothing
    // may be stored yet.
    ASSERT_TRUE(h.Tap("Canvas/GenericPopupContainer/Wrapper/BackButton"));
    h.StepFrames(2);
    EXPECT_EQ(Pages(), 1);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("lang_chosen"));

    TapPage("SettingsPopup/Language");
    // This time the popup closes with the language page on top, and that is what stores the
    // choice.
    popups->Close();
    h.StepFrames(2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("lang_chosen"), 1);
}

TEST_F(StandardPopups, PickingTheCurrentLanguageOnlyCloses) {
    // Makes English the stored language, so the tap below picks the one already in use. The popup
    // closes as a whole, so the language still counts as chosen.
    engine::PlayerPrefs::SetString("language", "english");
    popups->Open<SettingsPopup>();
    h.StepFrames(2);
    TapPage("SettingsPopup/Language");
    TapPage("LanguagesPopup/Language_english");
    EXPECT_FALSE(popups->isOpened);
    EXPECT_EQ(engine::PlayerPrefs::GetString("language"), "english");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("lang_chosen"), 1);
}

TEST_F(StandardPopups, RatePopupIsDueEveryFewLevelsWhileNotDeclinedAndWithAStorePage) {
    struct Case {
        const char* store;
        int rate, level;
        bool due;
    };
    // With a step of 15, levels 15 and 30 are due and 14 is not. Level 0 divides evenly as well
    // but must not ask. A stored rate of 1 ends the question, and a store address that is not real
    // gives the player nowhere to go.
    const Case cases[] = {
        {"https://geoquiz.app/store", 0, 15, true},
        {"https://geoquiz.app/store", 0, 30, true},
        {"https://geoquiz.app/store", 0, 14, false},
        {"https://geoquiz.app/store", 0, 0, false},
        {"https://geoquiz.app/store", 1, 15, false},
        {"https://geoquiz.example.com/app", 0, 15, false},
        {"market://details?id=com.geoquiz.game", 0, 15, false},
    };
    settings->afterEeachLevel = 15;
    // Emptied so that the address in gpAppUrl alone decides the result.
    settings->iosAppUrl = "";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.store) + " level " + std::to_string(c.level));
        settings->gpAppUrl = c.store;
        engine::PlayerPrefs::SetInt("rate", c.rate);
        EXPECT_EQ(RatePopup::IsDue(c.level), c.due);
    }
    settings->gpAppUrl = "https://geoquiz.app/store";
    // The same address, level and stored value as the first row, which was due, so only this
    // switch can turn the answer to false.
    settings->isRatePopupNeeded = false;
    engine::PlayerPrefs::SetInt("rate", 0);
    EXPECT_FALSE(RatePopup::IsDue(15));
}

TEST_F(StandardPopups, RateButtonsCloseAndOnlyNeverAndRateStopTheQuestion) {
    struct Case {
        const char* button;
        int rate;
        bool opened;
    };
    settings->gpAppUrl = "https://geoquiz.app/store";
    // Never and Rate both store 1, so the question does not come back, but only Rate asks for the
    // store page. Later leaves the value at 0 and the popup may be due again.
    for (const Case c : {Case{"Later", 0, false}, Case{"Never", 1, false}, Case{"Rate", 1, true}}) {
        SCOPED_TRACE(c.button);
        engine::PlayerPrefs::DeleteAll();
        // The requests are counted from zero for each button.
        engine::RatePrompt::ClearRequests();
        popups->Open<RatePopup>(ThemeColorEnum::Positive);
        h.StepFrames(2);
        TapPage(std::string("RatePopup/") + c.button);
        EXPECT_FALSE(popups->isOpened);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("rate"), c.rate);
        EXPECT_EQ(engine::RatePrompt::Requests().size(), c.opened ? 1u : 0u);
    }
}

TEST_F(StandardPopups, MoreGamesRowsHideAnEmptyDescriptionAndLinkOnlyRealAddresses) {
    settings->isMoreGamesEnabled = true;
    // The two entries are opposites: a real link without a description, and a description with a
    // link that is not real. Each row thus checks one thing shown and one thing held back.
    settings->moreGamesItems = {{"Capitals Pro", "https://geoquiz.app/capitals", "", "_ui/logo"},
                                {"Flag Dash", "https://geoquiz.example.com/dash", "Race the clock", "_ui/logo"}};
    popups->Open<MoreGamesPopup>();
    h.StepFrames(2);
    EXPECT_EQ(h.Text(Page("MoreGamesPopup/Game_0/row/nameBack/name")), "Capitals Pro");
    EXPECT_FALSE(Active("MoreGamesPopup/Game_0/descBack"));
    EXPECT_TRUE(Active("MoreGamesPopup/Game_1/descBack"));
    EXPECT_EQ(h.Text(Page("MoreGamesPopup/Game_1/descBack/desc")), "Race the clock");
    // Only the numbered rows may be visible; no plain Row is to show up among them.
    EXPECT_FALSE(Active("MoreGamesPopup/Row"));
    EXPECT_TRUE(h.Find(Page("MoreGamesPopup/Game_0"))->GetComponent<engine::Button>()->interactable());
    // An entry without a real address stays in the list, but its button cannot be pressed.
    EXPECT_FALSE(h.Find(Page("MoreGamesPopup/Game_1"))->GetComponent<engine::Button>()->interactable());
}

TEST_F(StandardPopups, MoreGamesButtonHidesWithoutEntries) {
    for (const bool withEntries : {false, true}) {
        SCOPED_TRACE(withEntries);
        settings->isMoreGamesEnabled = true;
        settings->moreGamesItems.clear();
        // A name is enough for an entry to count. The list may have rows that lead nowhere, and
        // the button is still shown.
        if (withEntries) settings->moreGamesItems.push_back({"Flag Dash", "", "", ""});
        auto* o = engine::GameObject::Create("MoreGames", h.Find("Canvas"), true);
        o->AddComponent<engine::Image>();
        o->AddComponent<engine::Button>();
        o->AddComponent<MoreGamesButton>();
        h.StepFrames(2);
        // The feature is enabled in both rounds, so the empty list alone is what hides the button.
        // It switches off the object it sits on, hence activeSelf.
        EXPECT_EQ(o->activeSelf(), withEntries);
        engine::GameObject::Destroy(o);
        h.StepFrames(1);
    }
}

TEST_F(StandardPopups, CloudSavePagesShowTheCopyAndRememberADecline) {
    gc->savedProgress.coinsCount = 740;
    LevelInfo europe;
    europe.directoryName = "europe_Flag";
    europe.currentLevel = 12;
    gc->savedProgress.levelsInfo = {europe};
    popups->Open<SavedProgressPopup>();
    h.StepFrames(2);
    EXPECT_EQ(h.Text(Page("SavedProgressPopup/Coins")), "Coins: 740");
    // A line holds the directory name, a space and the level. The line break is part of the
    // search, so a level such as 120 would not pass for 12.
    EXPECT_NE(h.Text(Page("SavedProgressPopup/Info")).find("europe_Flag 12\n"), std::string::npos);
    TapPage("SavedProgressPopup/Buttons/No");
    EXPECT_FALSE(popups->isOpened);

    popups->Open<SuggetGPGamesPopup>(ThemeColorEnum::Primary);
    h.StepFrames(2);
    TapPage("SuggetGPGamesPopup/Buttons/No");
    EXPECT_FALSE(popups->isOpened);
    // The decline is stored, so it outlasts the popup.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("gpgames"), 1);
}

TEST_F(StandardPopups, AboutShowsTheVersionAndTheShopHidesRemoveAdsOnceBought) {
    popups->Open<AboutPopup>(ThemeColorEnum::Primary);
    h.StepFrames(2);
    // The version may stand inside a longer text, so it is searched for and not compared as a
    // whole.
    EXPECT_NE(h.Text(Page("AboutPopup/Version")).find(GameVersion()), std::string::npos);
    EXPECT_EQ(h.Text("Canvas/GenericPopupContainer/Wrapper/Title"), "About");
    popups->Close();
    h.StepFrames(2);
    // The page is opened anew for each value, because the purchase is stored before the shop
    // opens. With 0 the offer is there, with 1 it is gone.
    for (const int removed : {0, 1}) {
        engine::PlayerPrefs::SetInt("removeAds", removed);
        popups->Open<MonetizationPopup>();
        h.StepFrames(2);
        EXPECT_EQ(Active("MonetizationPopup/RemoveAds"), removed == 0);
        popups->Close();
        h.StepFrames(2);
    }
}

}  // namespace
}  // namespace quiz::testing
