// What the player sees of each window: drawn with the software backend at the
// phone's aspect, the shots land in the build folder for a look by eye.
#include <stb/stb_image.h>

#include <filesystem>

#include "core/game_settings.h"
#include "engine/services/store.h"
#include "engine/ui/button.h"
#include "monetization/iap_controller.h"
#include "play/my_contr.h"
#include "support/temp_dir.h"
#include "popups_game/popup_fixture.h"
#include "play/level_state_controller.h"
#include "play/utils.h"
#include "play/hint_popup.h"
#include "support/test_paths.h"
#include "support/shown_session.h"

namespace quiz::testing {
namespace {

struct Rgb {
    int r, g, b;
};

class WindowShots : public PopupFixture {
protected:
    static void SetUpTestSuite() { backend = "software"; }
    static void TearDownTestSuite() { backend = "null"; }

    // Shoots the screen and reads back the pixel at a fraction of its size
    // (origin top-left, as the picture is stored).
    Rgb Shoot(const std::string& name, float fx, float fy) {
        const std::string path = std::string(testpaths::kBinaryDir) + "/shots/" + name + ".png";
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        EXPECT_TRUE(h.Screenshot(path)) << path;
        int w = 0, hgt = 0, n = 0;
        unsigned char* px = stbi_load(path.c_str(), &w, &hgt, &n, 3);
        if (!px) {
            ADD_FAILURE() << "no picture at " << path;
            return {};
        }
        const int x = static_cast<int>(fx * (w - 1)), y = static_cast<int>(fy * (hgt - 1));
        const unsigned char* p = px + 3 * (y * w + x);
        Rgb rgb{p[0], p[1], p[2]};
        stbi_image_free(px);
        return rgb;
    }
    static bool Whitish(Rgb c) { return c.r > 220 && c.g > 220 && c.b > 220; }
};

TEST_F(WindowShots, PanelsStandOutOfTheShade) {
    struct Case {
        const char* window;
        bool options;
        float fx, fy;  // a point on the window's panel, clear of its content
    };
    const Case cases[] = {
        {"HintsPopup", true, 0.08f, 0.5f},
        {"WinPopup", false, 0.08f, 0.5f},
        {"SimpleWinPopup", false, 0.08f, 0.75f},
        {"MenuPopup", false, 0.12f, 0.5f},
        {"LoseScreen", true, 0.08f, 0.5f},
        {"CompleteScreen", false, 0.08f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        Settings().sharing = true;
        Level level = c.options ? OptionsLevel() : LettersLevel();
        level.imageDescription = "Lima is the capital.";
        SetQuestion(level, 10);
        quiz::testing::ShownQuestion().hintsCost = {{Hint::one_option, 20}, {Hint::two_options, 40}, {Hint::chance, 60}};
        gc->CurrentCategory.localizedName = "Flag";
        gc->CurrentCategory.SetParentsLocalizedNames({"Europe"});
        quiz::testing::ShownSession().OnHintPopupClicked.Add([](HintPopup* p) {
            for (int i = 0; i < 3; ++i) Utils::SetUpCost(p->Button(i)->gameObject(), 20 * (i + 1));
        });
        engine::GameObject* window = LoadWindow(c.window);
        ASSERT_NE(window, nullptr);
        Show(window);
        h.Step(1.f);  // opening animations done
        EXPECT_TRUE(Whitish(Shoot(c.window, c.fx, c.fy)));
        // The shade dims what lies outside the panel.
        EXPECT_FALSE(Whitish(Shoot(std::string(c.window) + "_corner", 0.01f, 0.01f)));
        engine::GameObject::Destroy(window);
        h.StepFrames(1);
    }
}

// The store's purchase sheet is drawn over the game and its shop, not under the
// game's canvas.
TEST_F(WindowShots, ThePurchaseSheetIsDrawnOverTheShop) {
    TempDir ledger("geoquiz_shot_ledger");
    engine::Store::Reset();
    engine::Store::SetLedgerPath(ledger / "store_ledger.json");
    Settings().inAppProducts = {{"geoquiz.coins.small", 500, "", "", ""}};
    gc->SetInAppProducts(Settings().inAppProducts);
    engine::GameObject* shop = LoadWindow("ShopPanel");
    Show(shop);
    gc->gameObject()->AddComponent<IAPController>();
    shop->GetComponent<MyContr>()->Show_Shopping();
    h.Step(1.f);
    shop->Find("Shop/Panel/Packs/Pack1")->GetComponent<engine::Button>()->Press();
    h.StepFrames(2);
    // The green Buy button at the sheet's lower right, and the sheet's white panel.
    const Rgb buy = Shoot("PurchaseSheet", 0.56f, 0.955f);
    EXPECT_GT(buy.g, buy.r + 40) << buy.r << "," << buy.g << "," << buy.b;
    EXPECT_TRUE(Whitish(Shoot("PurchaseSheet_panel", 0.03f, 0.62f)));
    engine::Store::Reset();
}

}  // namespace
}  // namespace quiz::testing
