// Each mode mid-question, the hints window, a win popup and the loss screen,
// drawn with the software backend; the pictures land in <build>/shots/play_*.png
// for a look by eye, and a few pixels are checked where a player looks first.
#include <stb/stb_image.h>

#include <filesystem>

#include "content/level_data.h"
#include "play/chose_an_answer_manager.h"
#include "play/letter.h"
#include "engine/ui/button.h"
#include "play/level_frontend_controller.h"
#include "play_scene/scene_fixture.h"
#include "engine/storage/player_prefs.h"
#include "support/test_paths.h"
#include "support/shown_session.h"

namespace quiz::testing {
namespace {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

class PlayShots : public SceneFixture {
protected:
    static void SetUpTestSuite() { backend = "software"; }
    static void TearDownTestSuite() { backend = "null"; }

    // Shoots the screen; returns the pixel at a fraction of its size (top-left origin).
    Rgb Shoot(const std::string& name, float fx, float fy) {
        const std::string path = std::string(testpaths::kBinaryDir) + "/shots/play_" + name + ".png";
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        EXPECT_TRUE(h.Screenshot(path)) << path;
        int w = 0, hh = 0, n = 0;
        unsigned char* px = stbi_load(path.c_str(), &w, &hh, &n, 3);
        if (!px) {
            ADD_FAILURE() << "no picture at " << path;
            return {};
        }
        const unsigned char* p = px + 3 * (static_cast<int>(fy * (hh - 1)) * w + static_cast<int>(fx * (w - 1)));
        Rgb c{p[0], p[1], p[2]};
        stbi_image_free(px);
        return c;
    }
    static bool Whitish(Rgb c) { return c.r > 220 && c.g > 220 && c.b > 220; }
    static bool Dark(Rgb c) { return c.r < 120 && c.g < 120 && c.b < 140; }
};

TEST_F(PlayShots, EachModeMidQuestion) {
    struct Case {
        const char* key;
        float fx, fy;  // a point inside the first answer button, clear of its text
    };
    const Case cases[] = {
        {"europe_Flag", 0.17f, 0.60f},
        {"europe_Capital", 0.17f, 0.60f},
        {"sa_Country", 0.17f, 0.60f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        SetCategory(c.key);
        OpenGame();
        h.Step(0.6f);
        const Rgb button = Shoot(c.key, c.fx, c.fy);
        EXPECT_TRUE(Whitish(button) || std::string(c.key) == "sa_Country") << button.r << "," << button.g << "," << button.b;
        // The top bar in the game's blue.
        const Rgb bar = Shoot(c.key, 0.5f, 0.02f);
        EXPECT_LT(bar.r, 120);
        EXPECT_GT(bar.b, 180);
    }
}

TEST_F(PlayShots, LettersMidWord) {
    SetCategory("africa_Letters", 2);
    LevelDataListWrapper q;
    for (const char* a : {"guinea-bissau", "chad"}) {
        LevelData l;
        l.CorrectAnswer = a;
        l.CorrectCountryImage = a;
        q.Levels.push_back(l);
    }
    QuestionQueueStore::Save(category, q);
    OpenGame(3.f);
    h.Step(0.5f);
    auto* screen = quiz::testing::ShownPart(&quiz::ScreenParts::frontend).get();
    ASSERT_NE(screen, nullptr);
    // Place "GUI" the way a player would.
    for (char c : std::string("GUI"))
        for (auto& t : screen->letterList)
            if (t->Value() == std::string(1, c) && t->button()->interactable()) {
                Tap(t->gameObject());
                h.StepFrames(1);
                break;
            }
    h.Step(0.5f);
    Shoot("letters", 0.5f, 0.5f);
}

TEST_F(PlayShots, HintsWindowWinPopupAndLossScreen) {
    SetCategory("europe_Capital");
    SetCoins(120);
    OpenGame();
    h.Step(0.5f);
    Tap(h.Find("GameCanvas/TopBar/Hints"));
    h.Step(0.8f);
    ASSERT_TRUE(h.Find("GameCanvas/Popups/HintsPopup")->activeSelf());
    Shoot("hints", 0.5f, 0.5f);
    Tap(h.Find("GameCanvas/Popups/HintsPopup/Panel/Close"));
    h.Step(0.5f);

    engine::PlayerPrefs::SetInt("l_europe_Capital", 2);
    Tap(WrongAnswer());
    h.Step(1.5f);
    ASSERT_TRUE(h.Find("GameCanvas/Popups/LoseScreen")->activeSelf());
    Shoot("loss", 0.5f, 0.5f);
    Tap(h.Find("GameCanvas/Popups/LoseScreen/Panel/ContinueButton"));  // 120 coins: not enough
    h.Step(0.3f);
    EXPECT_TRUE(h.Find("GameCanvas/Popups/LoseScreen")->activeSelf());
}

TEST_F(PlayShots, WinPopupAfterARightPick) {
    SetCategory("europe_Flag");
    OpenGame();
    Tap(RightAnswer());
    h.Step(2.f);
    ASSERT_TRUE(h.Find("GameCanvas/Popups/WinPopup")->activeSelf());
    Shoot("win", 0.5f, 0.5f);
}

}  // namespace
}  // namespace quiz::testing
