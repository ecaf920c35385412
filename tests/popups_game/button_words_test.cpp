// Buttons whose words change with the language, as the player sees them: the
// win popups' multiply offer sits in the middle of its popup when it is alone,
// and no word of it or of a video button's loading indicator touches its
// button's edges, in any of the six languages.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/services/translation.h"
#include "engine/testing/harness.h"
#include "engine/ui/text.h"
#include "menus/term_text.h"
#include "popups_game/popup_fixture.h"

namespace quiz::testing {
namespace {

constexpr const char* kLanguages[] = {"English", "Russian", "Spanish", "German", "French", "Portuguese"};

class ButtonWords : public PopupFixture {
protected:
    // Shows `path` and its parents under `popup`, which the test cannot reach the
    // way the game does (no ad network here), and lets the layout run.
    void Reveal(engine::GameObject* popup, const std::string& path) {
        for (engine::GameObject* o = Child(popup, path); o && o != popup; o = o->parent()) o->SetActive(true);
        h.StepFrames(1);
        // The fixture's game has no content loaded: the terms are put in the test's language by hand.
        for (TermText* t : popup->GetComponentsInChildren<TermText>(true)) t->Refresh();
        h.StepFrames(1);
    }
};

TEST_F(ButtonWords, TheMultiplyOfferAloneSitsInTheMiddleOfItsPopup) {
    for (const auto& [window, panel, offer] :
         {std::tuple{"WinPopup", "Main", "Main/Actions/Multiply"}, std::tuple{"SimpleWinPopup", "Panel", "Panel/Actions/DoubleCoins"}}) {
        SCOPED_TRACE(window);
        SetQuestion(LettersLevel(), 10);
        engine::GameObject* popup = LoadWindow(window);
        ASSERT_NE(popup, nullptr);
        Show(popup);
        Reveal(popup, offer);
        const auto outer = engine::testing::CanvasRectOf(Child(popup, panel));
        const auto button = engine::testing::CanvasRectOf(Child(popup, offer));
        ASSERT_TRUE(outer && button);
        EXPECT_NEAR(button->center().x, outer->center().x, 1.f);
        engine::GameObject::Destroy(popup);
        h.StepFrames(1);
    }
}

TEST_F(ButtonWords, NoWordTouchesItsButtonsEdgesInAnyLanguage) {
    struct Case {
        const char* window;
        const char* button;
        std::vector<const char*> words;  // children of the button holding a text
    };
    const Case cases[] = {
        {"WinPopup", "Main/Actions/Multiply", {"Label", "Multiplier"}},
        {"SimpleWinPopup", "Panel/Actions/DoubleCoins", {"Label", "Multiplier"}},
        {"LoseScreen", "Panel/watch_after_level", {"Loading/Text"}},
        {"HintsPopup", "Panel/Offers/item_2_video_store", {"Loading/Text"}},
    };
    constexpr float kMargin = 16;  // canvas units between a word and its button's edge
    for (const Case& c : cases)
        for (const char* language : kLanguages) {
            SCOPED_TRACE(std::string(c.window) + " " + language);
            engine::Translation::SetLanguage(language);
            SetQuestion(c.window == std::string("LoseScreen") || c.window == std::string("HintsPopup") ? OptionsLevel()
                                                                                                     : LettersLevel(),
                        10);
            engine::GameObject* popup = LoadWindow(c.window);
            ASSERT_NE(popup, nullptr);
            Show(popup);
            for (const char* word : c.words) Reveal(popup, std::string(c.button) + "/" + word);
            const auto button = engine::testing::CanvasRectOf(Child(popup, c.button));
            ASSERT_TRUE(button);
            for (const char* word : c.words) {
                engine::GameObject* o = Child(popup, std::string(c.button) + "/" + word);
                auto* text = o->GetComponent<engine::Text>();
                ASSERT_NE(text, nullptr) << word;
                ASSERT_FALSE(text->text().empty()) << word;
                const auto box = engine::testing::CanvasRectOf(o);
                ASSERT_TRUE(box);
                EXPECT_EQ(text->lineCount(), 1) << text->text();
                // The drawn width at the size best fit settled on, centred in its box,
                // in canvas units (the popup may be scaled while it opens).
                const float scale = box->width / o->rectTransform()->rect().width;
                const float width = scale * text->preferredSize().x * static_cast<float>(text->resolvedFontSize()) /
                                    static_cast<float>(text->fontSize());
                EXPECT_LE(width, box->width + 0.5f) << text->text();
                EXPECT_GE(box->center().x - width / 2 - button->xMin(), kMargin) << text->text();
                EXPECT_GE(button->xMax() - (box->center().x + width / 2), kMargin) << text->text();
            }
            engine::GameObject::Destroy(popup);
            h.StepFrames(1);
        }
}

}  // namespace
}  // namespace quiz::testing
