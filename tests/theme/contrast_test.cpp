// Every text of every screen, popup and window against what is drawn behind
// it, in the light and the dark theme: at least 4.5:1, the contrast asked of
// body text. Screens are loaded whole and every object is switched on, so texts
// that show only later (hidden rows, filled-in labels) are checked too.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "presentation/theme_style.h"
#include "support/pixel_contrast.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/scene_manager.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/texture.h"
#include "engine/storage/player_prefs.h"
#include "engine/testing/harness.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace quiz::testing {
namespace {

using engine::Color;

// The average colour of a picture, weighted by its opacity.
Color AverageOf(const engine::Sprite& sprite) {
    // Kept across calls, because many objects can share one texture and reading its pixels is the
    // slow part.
    static std::map<const engine::Texture*, Color> cache;
    const auto& tex = sprite.texture();
    if (auto it = cache.find(tex.get()); it != cache.end()) return it->second;
    double r = 0, g = 0, b = 0, a = 0;
    // Reads a grid instead of every pixel: a 1024x512 texture gives step 16, so 64x32 samples.
    // With the longer side under 128 the step is 1, and the max keeps it from becoming 0, which
    // would loop forever.
    const int w = tex->width(), h = tex->height(), step = std::max(1, std::max(w, h) / 64);
    for (int y = 0; y < h; y += step)
        for (int x = 0; x < w; x += step) {
            const Color p = tex->GetPixel(x, y);
            r += p.r * p.a;
            g += p.g * p.a;
            b += p.b * p.a;
            a += p.a;
        }
    // When every sampled pixel is transparent there is no weight to divide by. White is the
    // neutral answer, since Behind multiplies the tint by it.
    const Color avg = a > 0 ? Color{float(r / a), float(g / a), float(b / a), 1} : Color{1, 1, 1, 1};
    return cache[tex.get()] = avg;
}

// Blends `top` onto `below`, which is taken as opaque, so the result has alpha 1. White at alpha
// 0.25 over black gives a grey of 0.25.
Color Over(Color top, Color below) {
    return {top.r * top.a + below.r * (1 - top.a), top.g * top.a + below.g * (1 - top.a),
            top.b * top.a + below.b * (1 - top.a), 1};
}

// What is drawn behind `o`: its ancestors' images, composed from the screen up.
Color Behind(const engine::GameObject* o) {
    std::vector<const engine::Image*> images;
    // Starts at the parent, so an image on `o` itself does not count, nor do siblings. The list
    // ends up nearest ancestor first.
    for (const engine::GameObject* p = o->parent(); p; p = p->parent())
        if (const auto* image = p->GetComponent<engine::Image>(); image && image->enabled()) images.push_back(image);
    // The base is the bare screen colour at the current theme amount; it stays the answer when no
    // ancestor draws an image.
    Color c = Color::Lerp(ThemeStyle::kLightScreen, ThemeStyle::kDarkScreen, ThemeStyle::Amount());
    // Walks the list backwards, from the outermost ancestor to the nearest, because each blend
    // needs the finished colour beneath it.
    for (auto it = images.rbegin(); it != images.rend(); ++it) {
        const engine::Image* image = *it;
        const auto& sprite = image->sprite();
        Color tint = image->DrawColor();
        // Letter fields and frames are outlines: their middle shows what is below.
        if (sprite && sprite->name().find("field") != std::string::npos) continue;
        // Tint and picture multiply per channel, so a white tint gives the picture's average. The
        // alpha stays that of the tint alone.
        if (sprite && sprite->texture() && !sprite->name().empty()) {
            const Color avg = AverageOf(*sprite);
            tint = {tint.r * avg.r, tint.g * avg.g, tint.b * avg.b, tint.a};
        }
        c = Over(tint, c);
    }
    return c;
}

// Sets the flag on each object of the tree, parent before children, so one that was switched off
// deeper down is reached as well.
void SwitchOnEverything(engine::GameObject* o) {
    o->SetActive(true);
    for (engine::GameObject* child : o->children()) SwitchOnEverything(child);
}

struct Drawn {
    std::vector<std::pair<std::string, engine::Text*>> texts;
    // Icons: pictures named Icon or Glyph, drawn in one tint over a control
    // (a plain circle under an icon is its badge, not an icon).
    std::vector<std::pair<std::string, engine::Image*>> icons;
};

void Collect(engine::GameObject* o, const std::string& path, Drawn& out) {
    const std::string here = path.empty() ? o->name() : path + "/" + o->name();
    if (auto* text = o->GetComponent<engine::Text>()) out.texts.push_back({here, text});
    if (auto* image = o->GetComponent<engine::Image>();
        image && image->sprite() && (o->name() == "Icon" || o->name() == "Glyph") && IsTintedIcon(*image->sprite()) &&
        image->sprite()->name() != "circle")
        out.icons.push_back({here, image});
    for (engine::GameObject* child : o->children()) Collect(child, here, out);
}

// An icon's colour as drawn: its tint over the average of its picture.
Color IconColor(const engine::Image& image) {
    const Color tint = image.DrawColor();
    const Color avg = AverageOf(*image.sprite());
    return {tint.r * avg.r, tint.g * avg.g, tint.b * avg.b, tint.a};
}

class Contrast : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetPrintEnabled(false);
        engine::PlayerPrefs::DeleteAll();
        ThemeStyle::Install();
    }
    // The theme amount outlives a single test, so it goes back to light here before the scene is
    // dropped and one more frame runs.
    void TearDown() override {
        ThemeStyle::SetAmount(0);
        engine::SceneManager::Reset();
        h.StepFrames(1);
    }

    // Texts (4.5:1) and icons (3:1) below `roots` under `amount` of dark that
    // fall short, one line each.
    std::string Failures(const std::vector<engine::GameObject*>& roots, const std::string& screen) {
        Drawn drawn;
        for (engine::GameObject* root : roots) {
            SwitchOnEverything(root);
            Collect(root, screen, drawn);
        }
        std::ostringstream out;
        for (const float amount : {0.f, 1.f}) {
            ThemeStyle::SetAmount(amount);
            for (const auto& [path, image] : drawn.icons) {
                const Color fg = IconColor(*image);
                if (fg.a < 0.05f) continue;
                const Color bg = Behind(image->gameObject());
                const double ratio = ThemeStyle::Contrast(Over(fg, bg), bg);
                if (ratio < 3.0) out << (amount > 0 ? "dark  icon " : "light icon ") << path << ": " << ratio << "\n";
            }
            for (const auto& [path, text] : drawn.texts) {
                const Color fg = text->DrawColor();
                if (fg.a < 0.05f) continue;
                const Color bg = Behind(text->gameObject());
                const double ratio = ThemeStyle::Contrast(Over(fg, bg), bg);
                if (ratio < 4.5)
                    out << (amount > 0 ? "dark  " : "light ") << path << ": " << ratio << "\n";
            }
        }
        return out.str();
    }

    engine::testing::Harness h;
};

TEST_F(Contrast, EveryTextOfEverySceneReadsInBothThemes) {
    // Indexed by scene number, so the order must match the loop below. The names only label the
    // failure lines.
    const char* names[] = {"menu", "game", "pairs_menu", "pairs_flags", "pairs_capitals"};
    for (const int scene : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(scene);
        engine::SceneManager::LoadScene(scene);
        h.StepFrames(1);
        EXPECT_EQ(Failures(engine::SceneManager::Roots(), names[scene]), "");
        // Each scene is cleared before the next one loads, so Roots returns just the objects under
        // test.
        engine::SceneManager::Reset();
        h.StepFrames(1);
    }
}

TEST_F(Contrast, EveryTextOfEveryPopupAndWindowReadsInBothThemes) {
    const char* templates[] = {
        "GenericPopups/GenericPopupContainer", "GenericPopups/AboutPopup", "GenericPopups/ErrorPopup",
        "GenericPopups/GdprConfirmPopup", "GenericPopups/GdprAdsPopup", "GenericPopups/LanguagesPopup",
        "GenericPopups/MonetizationPopup", "GenericPopups/MoreGamesPopup", "GenericPopups/PrivacyPopup",
        "GenericPopups/RatePopup", "GenericPopups/SettingsPopup", "GenericPopups/SavedProgressPopup",
        "GenericPopups/SuggetGPGamesPopup", "GenericPopups/AccessibilityPopup", "GamePopups/HintsPopup", "GamePopups/WinPopup",
        "GamePopups/SimpleWinPopup", "GamePopups/LoseScreen", "GamePopups/CompleteScreen", "GamePopups/MenuPopup",
        "GamePopups/ShopPanel", "CategoryButton", "LoadingScreen", "Letter", "LetterField", "Pairs/Board",
        "Pairs/Card", "Store/PurchaseSheet"};
    auto* canvas = engine::GameObject::Create("Canvas", nullptr, true);
    canvas->AddComponent<engine::Image>()->SetColor(ThemeStyle::kLightScreen);
    std::string failures;
    for (const char* name : templates) {
        auto prefab = engine::Prefab::Load(std::string("templates/") + name);
        ASSERT_TRUE(prefab) << name;
        // Popup pages sit on the white frame of the popup container.
        engine::GameObject* parent = canvas;
        if (std::string(name).rfind("GenericPopups/", 0) == 0 && std::string(name) != "GenericPopups/GenericPopupContainer") {
            parent = engine::GameObject::Create("Frame", canvas, true);
            parent->AddComponent<engine::Image>()->SetColor(Color::White());
        }
        engine::GameObject* o = prefab->Instantiate(parent);
        ASSERT_NE(o, nullptr) << name;
        failures += Failures({o}, name);
    }
    EXPECT_EQ(failures, "");
}

}  // namespace
}  // namespace quiz::testing
