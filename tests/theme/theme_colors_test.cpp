// Palette components, the level colour and the dark theme's rules, on small
// objects made in the test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "core/game_controller.h"
#include "core/outline_color.h"
#include "core/sprite_color.h"
#include "core/text_color.h"
#include "presentation/theme_style.h"
#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/scene_manager.h"
#include "engine/gfx/sprite.h"
#include "engine/storage/player_prefs.h"
#include "engine/testing/harness.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"
#include "engine/ui/text.h"
#include "play/level_color.h"
#include "play/level_frontend_controller.h"
#include "support/shown_session.h"

namespace quiz::testing {
namespace {

using engine::Color;

// The smallest scene the fixture can use: SetUp asserts that GameController::Instance() is not
// null, and it looks up the object named Canvas as the default parent for Make.
constexpr const char* kScene = R"({"roots": [
    {"name": "GameController", "components": [{"type": "GameController"}]},
    {"name": "Canvas", "rect": {"size": [1080, 1920]}, "components": [{"type": "Canvas"}]}]})";

// Compares alpha as well as the three colour channels. The tolerance absorbs float rounding but is
// far below one 8-bit step (1/255, about 0.0039), so a colour that is one step off still counts as
// different.
bool Near(Color a, Color b) {
    return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f &&
           std::abs(a.a - b.a) < 1e-4f;
}

class ThemeColors : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetPrintEnabled(false);
        // The hooks are static and outlive a test, so they are cleared before the scene loads and
        // again at the end of TearDown.
        GameController::Hooks() = {};
        engine::PlayerPrefs::DeleteAll();
        auto prefab = engine::Prefab::Parse(kScene, "scenes/theme_colors_test.json");
        // A failed assertion here leaves SetUp and gtest skips the test body, so nothing runs
        // against a scene that was not loaded.
        ASSERT_TRUE(prefab.ok()) << prefab.error();
        engine::SceneManager::LoadSceneFromPrefab(*prefab, "_ThemeColors");
        h.StepFrames(1);
        gc = GameController::Instance();
        ASSERT_NE(gc, nullptr);
        // Built here but not installed: each test that needs the palette hands it to the
        // controller itself, which lets the first test look at the time before. Only Primary and
        // Positive have a colour, so tests must keep to these two keys.
        settings = std::make_shared<GameSettings>();
        settings->colors = {{ThemeColorEnum::Primary, Color(kBlue)}, {ThemeColorEnum::Positive, Color(kGreen)}};
        canvas = h.Find("Canvas");
    }
    void TearDown() override {
        // The theme amount is shared by the whole process, and a test that stops half way at 1
        // would otherwise leave the dark theme on for the next one.
        ThemeStyle::SetAmount(0);
        engine::SceneManager::Reset();
        h.StepFrames(1);
        GameController::Hooks() = {};
    }
    engine::GameObject* Make(const char* name, engine::GameObject* parent = nullptr) {
        return engine::GameObject::Create(name, parent ? parent : canvas, true);
    }

    static constexpr Color kBlue{0.1f, 0.4f, 0.85f, 1};
    static constexpr Color kGreen{0.12f, 0.49f, 0.31f, 1};
    // As a member it is built before SetUp and destroyed after TearDown, both of which step frames
    // with it.
    engine::testing::Harness h;
    GameController* gc = nullptr;
    std::shared_ptr<GameSettings> settings;
    // Borrowed from the scene, as is gc: neither may be used once TearDown has reset the scene
    // manager.
    engine::GameObject* canvas = nullptr;
};

TEST_F(ThemeColors, PaletteComponentsWaitForTheSettingsAndColourTheirTarget) {
    auto* image = Make("Image");
    image->AddComponent<engine::Image>()->SetColor(Color::White());
    auto* sprite = image->AddComponent<SpriteColor>();
    // Takes the place of the palette colour's own alpha: kBlue has alpha 1, yet the image is
    // expected at 0.6.
    sprite->applyTransparency = 0.6f;
    int applied = 0;
    sprite->OnColorApplied.Add([&applied] { ++applied; });
    auto* label = Make("Label");
    label->AddComponent<engine::Text>();
    label->AddComponent<engine::Outline>();
    auto* text = label->AddComponent<TextColor>();
    text->key = ThemeColorEnum::Positive;
    auto* outline = label->AddComponent<OutlineColor>();

    h.StepFrames(3);
    // Nothing before the settings are there.
    EXPECT_EQ(applied, 0);
    EXPECT_TRUE(Near(image->GetComponent<engine::Image>()->color(), Color::White()));

    gc->InstallGameSettings(settings);
    h.StepFrames(2);
    // Two frames have run but the colour was applied once, so the component does not repeat its
    // work each frame.
    EXPECT_EQ(applied, 1);
    EXPECT_TRUE(Near(image->GetComponent<engine::Image>()->color(), {kBlue.r, kBlue.g, kBlue.b, 0.6f}));
    EXPECT_TRUE(Near(label->GetComponent<engine::Text>()->color(), kGreen));
    EXPECT_TRUE(Near(label->GetComponent<engine::Outline>()->effectColor, kBlue));

    // A new key is enough to colour the image again, and the 0.6 opacity must survive the change.
    sprite->ChangeColor(ThemeColorEnum::Positive);
    h.StepFrames(1);
    EXPECT_EQ(applied, 2);
    EXPECT_TRUE(Near(image->GetComponent<engine::Image>()->color(), {kGreen.r, kGreen.g, kGreen.b, 0.6f}));
    (void)outline;
}

TEST_F(ThemeColors, LevelColorBrightensAndEasesTowardItsTarget) {
    gc->InstallGameSettings(settings);
    auto* o = Make("Card");
    PlaySession::Of(*o).question.levelColor = {0.3f, 0.5f, 0.7f, 1};
    auto* image = o->AddComponent<engine::Image>();
    auto* level = o->AddComponent<LevelColor>();
    // Added to each colour channel but not to alpha: 0.3, 0.5, 0.7 becomes 0.5, 0.7, 0.9.
    level->applyLight = 0.2f;
    h.StepFrames(1);
    EXPECT_TRUE(Near(image->color(), {0.5f, 0.7f, 0.9f, 1}));
    EXPECT_TRUE(Near(level->memoColor, {0.5f, 0.7f, 0.9f, 1}));

    // Half of what is left each frame, then it rests on the palette colour.
    level->transitionTarget = ThemeColorEnum::Primary;
    // The first step goes half way from the brightened colour to plain kBlue, without the added
    // light: red (0.5 + 0.1) / 2 = 0.3, green 0.55, blue 0.875.
    level->transitionProgress = 0.5f;
    h.StepFrames(1);
    EXPECT_TRUE(Near(image->color(), {(0.5f + kBlue.r) / 2, (0.7f + kBlue.g) / 2, (0.9f + kBlue.b) / 2, 1}));
    // The widest gap left is 0.2 in red; halved each frame it drops below Near's tolerance after
    // 11 frames, so 60 leave ample room.
    h.StepFrames(60);
    EXPECT_TRUE(Near(image->color(), kBlue));

    // Back to the start colour when the target is none.
    level->transitionTarget = static_cast<ThemeColorEnum>(-1);
    // A progress of 1 covers the whole distance at once, which is why a single frame is enough
    // here.
    level->transitionProgress = 1.f;
    h.StepFrames(1);
    EXPECT_TRUE(Near(image->color(), level->memoColor));
}

TEST_F(ThemeColors, TheDarkThemeTurnsLightSurfacesAndTheirTextAndLeavesColourAlone) {
    ThemeStyle::Install();
    auto flag = engine::Resources::Load<engine::Sprite>("flags/flag_peru");
    ASSERT_TRUE(flag);
    auto* screen = Make("Screen");
    screen->AddComponent<engine::Image>()->SetColor(ThemeStyle::kLightScreen);
    auto* card = Make("Card", screen);
    card->AddComponent<engine::Image>()->SetColor(Color::White());
    auto* body = Make("Body", card);
    body->AddComponent<engine::Text>()->SetColor({0x2B / 255.f, 0x34 / 255.f, 0x47 / 255.f, 1});
    auto* picture = Make("Flag", card);
    picture->AddComponent<engine::Image>()->SetSprite(flag);
    auto* button = Make("Button", card);
    button->AddComponent<engine::Image>()->SetColor(kBlue);
    auto* caption = Make("Caption", button);
    caption->AddComponent<engine::Text>()->SetColor(Color::White());
    // White like the card, but lying on a coloured button. It must stay white, and the dark price
    // on it must stay dark, although the body text of the same colour turns: what a graphic lies
    // on decides, not its colour alone.
    auto* pill = Make("Pill", button);
    pill->AddComponent<engine::Image>()->SetColor(Color::White());
    auto* price = Make("Price", pill);
    price->AddComponent<engine::Text>()->SetColor({0x2B / 255.f, 0x34 / 255.f, 0x47 / 255.f, 1});

    struct Case {
        engine::GameObject* o;
        bool changes;
    };
    const Case cases[] = {{screen, true}, {card, true},   {body, true},    {picture, false},
                          {button, false}, {caption, false}, {pill, false}, {price, false}};
    ThemeStyle::SetAmount(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.o->name());
        // Each object in the table carries either an image or a text, so the text is the fallback.
        const engine::Graphic* g = c.o->GetComponent<engine::Image>();
        if (!g) g = c.o->GetComponent<engine::Text>();
        // The theme acts on DrawColor() and leaves the stored color() as it was set, so a
        // difference between the two means the theme touched this graphic.
        EXPECT_EQ(!Near(g->DrawColor(), g->color()), c.changes);
    }
    // Taken while the amount is still 1, as the half-way check below needs the full dark colour as
    // its end point.
    const Color night = card->GetComponent<engine::Image>()->DrawColor();
    EXPECT_GE(ThemeStyle::Contrast(body->GetComponent<engine::Text>()->DrawColor(), night), 4.5);
    // A card stays a shade above the screen it lies on.
    EXPECT_GT(ThemeStyle::Luminance(night), ThemeStyle::Luminance(screen->GetComponent<engine::Image>()->DrawColor()));

    // Half way through a switch every changed colour is half way too.
    ThemeStyle::SetAmount(0.5f);
    EXPECT_TRUE(Near(card->GetComponent<engine::Image>()->DrawColor(), Color::Lerp(Color::White(), night, 0.5f)));
    ThemeStyle::SetAmount(0);
    EXPECT_TRUE(Near(card->GetComponent<engine::Image>()->DrawColor(), Color::White()));
}

}  // namespace
}  // namespace quiz::testing
