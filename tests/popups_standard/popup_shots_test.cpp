// Every standard popup drawn with the software backend in both themes and in
// English and Russian; the shots land in the build folder for a look by eye.
// In the dark theme the frame must be a night surface, never a white glare.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/game_controller.h"
#include "presentation/theme_style.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/scene_manager.h"
#include "engine/services/translation.h"
#include "engine/storage/files.h"
#include "engine/storage/player_prefs.h"
#include "engine/testing/harness.h"
#include "loading/error_popup.h"
#include "loading/game_startup.h"
#include "menus/languages_popup.h"
#include "menus/about_popup.h"
#include "popups/gdpr_ads_popup.h"
#include "menus/gdpr_confirm_popup.h"
#include "popups/generic_popup_controller.h"
#include "monetization/monetization_popup.h"
#include "menus/more_games_popup.h"
#include "popups/privacy_popup.h"
#include "play/rate_popup.h"
#include "popups/saved_progress_popup.h"
#include "play/settings_popup.h"
#include "play/sugget_gp_games_popup.h"
#include "support/test_paths.h"

namespace quiz::testing {
namespace {

namespace fs = std::filesystem;

// The canvas carries the main_canvas tag and a light Image, which gives the popups a filled
// backdrop in the pictures.
constexpr const char* kScene = R"({"roots": [
    {"name": "GameController", "components": [{"type": "GameController"}]},
    {"name": "Canvas", "tag": "main_canvas", "rect": {"size": [1080, 1920]},
     "components": [{"type": "Canvas"}, {"type": "Image", "color": "#F3F6FB"}]}]})";

// The harness takes its backend when it is constructed, which happens before SetUp runs, so the
// options are built here for the member initialiser of h.
engine::testing::Harness::Options Software() {
    engine::testing::Harness::Options o;
    o.backend = "software";
    return o;
}

// Builds a small scene with the game's real settings and sample content, so that the pages have
// something to draw. If an ASSERT in SetUp fails, the test body is skipped but TearDown still
// runs, so TearDown must not rely on gc or popups being set.
class PopupShots : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetPrintEnabled(false);
        GameController::Hooks() = {};
        // The process id keeps test programs that run side by side out of each other's folder.
        dir_ = fs::temp_directory_path() / ("geoquiz_popup_shots_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        engine::PlayerPrefs::DeleteAll();
        GameStartup::LoadingSettings().localizations = {Localization("English", "english"),
                                                        Localization("Русский", "russian")};
        auto prefab = engine::Prefab::Parse(kScene, "scenes/popup_shots.json");
        // Checked before the dereference below, since a failed parse holds no prefab.
        ASSERT_TRUE(prefab.ok()) << prefab.error();
        engine::SceneManager::LoadSceneFromPrefab(*prefab, "_PopupShots");
        h.StepFrames(1);
        // The controller is a component of the scene, so it is fetched only after the load and a
        // first frame.
        gc = GameController::Instance();
        // The loaded asset is copied, so the changes below stay in this test's own settings.
        auto settings = std::make_shared<GameSettings>();
        auto game = GameSettings::LoadAsset();
        ASSERT_TRUE(game);
        *settings = *game;
        settings->googlePlaySaves = true;
        // One entry has a link and a description and the other has neither, so both forms of a row
        // get into the picture.
        settings->moreGamesItems = {{"Capitals Pro", "https://geoquiz.app/capitals", "Every capital, against the clock", "_ui/logo"},
                                    {"Flag Dash", "", "", "_ui/logo"}};
        gc->InstallGameSettings(settings);
        gc->CreateSaveManager((dir_ / "saves.json").string());
        gc->savedProgress.coinsCount = 740;
        gc->errorMessage = "The content could not be loaded.";
        popups = gc->gameObject()->AddComponent<GenericPopupController>();
        GameStartup::SetPopup(popups);
        ThemeStyle::Install();
    }
    void TearDown() override {
        // The theme amount is static and the last round leaves it at 1, so it is put back to light
        // for whatever runs next.
        ThemeStyle::SetAmount(0);
        // Cleared before the scene goes, because the registered popup is a component of an object
        // in that scene.
        GameStartup::SetPopup(nullptr);
        engine::SceneManager::Reset();
        h.StepFrames(1);
        fs::remove_all(dir_);
    }
    // The table has to be loaded before the language is switched to it. An ASSERT in here ends
    // only this helper, not the test that called it.
    void Language(const std::string& language) {
        auto table = engine::Files::ReadAllText(std::string(GEOQUIZ_ASSET_DIR) + "/i18n/" + language + ".json");
        ASSERT_TRUE(table);
        ASSERT_TRUE(engine::Translation::LoadTable(language, *table));
        engine::Translation::SetLanguage(language);
    }
    // The frame's colour at a point of its left margin, half way down.
    int FrameGrey(const std::string& path) {
        int w = 0, hgt = 0, n = 0;
        unsigned char* px = stbi_load(path.c_str(), &w, &hgt, &n, 3);
        if (!px) return -1;
        // The load asked for three channels, so a pixel is three bytes whatever the file holds. In
        // a picture of 1080 by 1920 this is row 960, column 97, at byte 3 * (960 * 1080 + 97) =
        // 3110691.
        const unsigned char* p = px + 3 * ((hgt / 2) * w + static_cast<int>(0.09f * w));
        const int grey = (p[0] + p[1] + p[2]) / 3;
        stbi_image_free(px);
        return grey;
    }

    engine::testing::Harness h{Software()};
    GameController* gc = nullptr;
    GenericPopupController* popups = nullptr;

private:
    fs::path dir_;
};

TEST_F(PopupShots, EveryPopupInBothThemesAndTwoLanguages) {
    // Each popup is its own type and Open is a template, so the calls are wrapped in functions to
    // fit one table. The privacy page is taken with its data panel open.
    const std::pair<const char*, std::function<void(GenericPopupController&)>> shots[] = {
        {"AboutPopup", [](GenericPopupController& p) { p.Open<AboutPopup>(); }},
        {"GdprConfirmPopup", [](GenericPopupController& p) { p.Open<GdprConfirmPopup>(); }},
        {"GdprAdsPopup", [](GenericPopupController& p) { p.Open<GdprAdsPopup>(); }},
        {"PrivacyPopup", [](GenericPopupController& p) { p.Open<PrivacyPopup>()->ShowMyData(); }},
        {"RatePopup", [](GenericPopupController& p) { p.Open<RatePopup>(); }},
        {"SettingsPopup", [](GenericPopupController& p) { p.Open<SettingsPopup>(); }},
        {"MoreGamesPopup", [](GenericPopupController& p) { p.Open<MoreGamesPopup>(); }},
        {"SavedProgressPopup", [](GenericPopupController& p) { p.Open<SavedProgressPopup>(); }},
        {"SuggetGPGamesPopup", [](GenericPopupController& p) { p.Open<SuggetGPGamesPopup>(); }},
        {"MonetizationPopup", [](GenericPopupController& p) { p.Open<MonetizationPopup>(); }},
        {"ErrorPopup", [](GenericPopupController& p) { p.Open<ErrorPopup>(); }},
        {"LanguagesPopup", [](GenericPopupController& p) { p.Open<LanguagesPopup>(); }},
    };
    // This folder is outside dir_, so TearDown leaves the pictures in place.
    const std::string folder = std::string(testpaths::kBinaryDir) + "/shots/popups/";
    fs::create_directories(folder);
    // Two languages, two themes and twelve popups make 48 pictures, each with its own file name.
    for (const char* language : {"English", "Russian"}) {
        Language(language);
        for (const bool dark : {false, true}) {
            ThemeStyle::SetAmount(dark ? 1.f : 0.f);
            for (const auto& [name, open] : shots) {
                SCOPED_TRACE(std::string(name) + " " + language + (dark ? " dark" : " light"));
                open(*popups);
                // The consent page locks the popup until it is confirmed, and nothing here taps
                // Confirm, so the lock is lifted for every page.
                popups->SetCanBeClosed(true);
                h.Step(0.6f);
                const std::string path = folder + name + "_" + language + (dark ? "_dark" : "_light") + ".png";
                // Pictures of an earlier run may still lie in the folder. Stopping here keeps
                // FrameGrey from measuring an old one.
                ASSERT_TRUE(h.Screenshot(path));
                const int grey = FrameGrey(path);
                // The two limits lie far apart, so a middle grey such as 150 fails in either
                // theme.
                if (dark)
                    EXPECT_LT(grey, 80);
                else
                    EXPECT_GT(grey, 230);
                popups->Close();
                h.StepFrames(2);
            }
        }
    }
}

}  // namespace
}  // namespace quiz::testing
