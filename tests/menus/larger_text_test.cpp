// Lists of names at a larger text size: the rows and cards that hold the names
// grow, so the names are drawn larger, not squeezed back to their usual size.
#include <gmock/gmock.h>

#include <functional>

#include "core/memory_records.h"
#include "engine/core/game_object.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/text.h"
#include "menu_fixture.h"
#include "menus/country_card.h"
#include "menus/learn_controller.h"
#include "support/text_fit.h"

namespace quiz::testing {
namespace {

class LargerTextTest : public MenuFixture {
protected:
    void TearDown() override {
        engine::Text::SetTextScale(1);
        MenuFixture::TearDown();
    }
    // Opens a tab; coming from another tab builds it anew, as a player would see it.
    void Open(const std::string& tab) {
        ASSERT_TRUE(h.Tap("#main_canvas/TabBar/HomeTab"));
        h.Step(0.2f);
        ASSERT_TRUE(h.Tap("#main_canvas/TabBar/" + tab));
        h.Step(0.3f);
    }
    engine::Text* TextAt(const std::string& path) {
        engine::GameObject* o = h.Find(path);
        return o ? o->GetComponent<engine::Text>() : nullptr;
    }
    // The name or capital of the card the search leaves first.
    engine::Text* LearnCard(const char* query, const char* part) {
        auto* learn = h.Find("#main_canvas/LearnScreen")->GetComponent<LearnController>();
        if (!learn) return nullptr;
        learn->SetQuery(query);
        h.StepFrames(2);
        engine::GameObject* content = learn->page_elements.at(0).get();
        for (int i = 0; i < content->childCount(); ++i)
            if (auto* card = content->GetChild(i)->GetComponent<CountryCard>();
                card && card->gameObject()->activeSelf())
                return std::string(part) == "name" ? card->countryNameText.get() : card->capitalText.get();
        return nullptr;
    }
};

TEST_F(LargerTextTest, NamesInListsAreDrawnLargerAt150AndStillFit) {
    const std::string stats = "#main_canvas/StatsScreen/Scroll/Content/";
    struct Case {
        const char* what;
        const char* tab;
        std::function<engine::Text*()> text;
    };
    const Case cases[] = {
        // Long names, which wrap: at the usual card or row height the larger
        // size would cut a line, so only a taller card or row lets them grow.
        {"learn card name", "LearnTab", [&] { return LearnCard("Central African", "name"); }},
        {"learn card capital", "LearnTab", [&] { return LearnCard("Bolivia", "capital"); }},
        {"accuracy row", "StatsTab", [&] { return TextAt(stats + "Accuracy/Region_na/Name"); }},
        {"confusion row", "StatsTab", [&] { return TextAt(stats + "Confusions/Pair0/AName"); }},
    };
    engine::PlayerPrefs::SetString(
        MemoryRecords::kConfusionsKey,
        MemoryRecords::WriteConfusions({{QuizMode::Country, "central african republic", "equatorial guinea", 2}}));
    LoadMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int sizes[2] = {};
        for (int i = 0; i < 2; ++i) {
            engine::Text::SetTextScale(i == 0 ? 1.f : 1.5f);
            Open(c.tab);
            engine::Text* text = c.text();
            ASSERT_NE(text, nullptr);
            ASSERT_FALSE(text->text().empty());
            sizes[i] = text->resolvedFontSize();
            EXPECT_THAT(TextFitFaults(h), ::testing::IsEmpty()) << "at " << (i == 0 ? 100 : 150) << "%";
        }
        // Not merely no smaller: clearly larger, most of the way to the full scale.
        EXPECT_GE(sizes[1], sizes[0] * 13 / 10) << sizes[0] << " -> " << sizes[1];
    }
}

}  // namespace
}  // namespace quiz::testing
