// The learn tab: pages of country cards by region, the page buttons, the cards.
#include <gmock/gmock.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "content/levels_base.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/services/translation.h"
#include "engine/storage/player_prefs.h"
#include "engine/testing/harness.h"
#include "menu_fixture.h"
#include "core/name_collation.h"
#include "core/title_case.h"
#include "menus/country_card.h"
#include "menus/learn_controller.h"
#include "loading/game_startup.h"
#include "menus/map_popup.h"
#include "popups/generic_popup_controller.h"
#include "presentation/map_controls.h"
#include "presentation/map_view.h"
#include "support/tap_targets.h"
#include "support/test_paths.h"

namespace quiz::testing {
namespace {

// Checks the learn tab: which countries its seven pages list, how page buttons and search change
// them, and how the cards, their locator maps and the reuse of cards while scrolling behave. Tests
// mostly enter through OpenLearnTab and read the cards with Cards. A test with its own content
// sets Levelsbase::Loader before the menu loads, and TearDown puts the resource loader back. Pages
// count from 0 in page_elements, PageCountries and UI_Select, but ShowPage takes 1 for the first.
constexpr const char* kLearn = "#main_canvas/LearnScreen";

class LearnScreenTest : public MenuFixture {
protected:
    // The loader is shared by the tests, so one that replaced it must not pass its lists on to the
    // next.
    void TearDown() override {
        MenuFixture::TearDown();
        Levelsbase::Loader() = CountryContent::ResourceLoader();
    }
    // Can return null, with the failure already recorded. Callers assert on it themselves, because
    // an ASSERT cannot be used in a function that returns a value.
    LearnController* OpenLearnTab() {
        LoadMenu();
        auto st = h.Tap("#main_canvas/TabBar/LearnTab");
        EXPECT_TRUE(st) << st.error();
        h.StepFrames(1);
        auto* learn = h.Find(kLearn)->GetComponent<LearnController>();
        EXPECT_NE(learn, nullptr);
        return learn;
    }
    // Gives the page's card objects in child order, inactive ones too. Cards exist only for the
    // rows in view, so this is not the page's whole list; PageCountries is.
    static std::vector<CountryCard*> Cards(LearnController* learn, int page) {
        std::vector<CountryCard*> out;
        engine::GameObject* content = learn->page_elements.at(static_cast<std::size_t>(page)).get();
        for (int i = 0; i < content->childCount(); ++i)
            if (auto* card = content->GetChild(i)->GetComponent<CountryCard>()) out.push_back(card);
        return out;
    }
};

// Lists where russia sits in asia (first in merge order) and in europe, with a
// different capital in each, so the page of all regions shows which one it took.
ContentTextLoader TwoRegionLoader() {
    // Country and capital pair up by position: russia is second in asia, with astana, and first in
    // europe, with moscow. The map is static because the returned lambda uses it without a
    // capture, long after this function has returned.
    static const std::map<std::string, std::string> files = {
        {"asia_countries", R"(["japan", "russia"])"},    {"asia_capitals", R"(["tokyo", "astana"])"},
        {"europe_countries", R"(["russia", "spain"])"},  {"europe_capitals", R"(["moscow", "madrid"])"},
        {"africa_countries", R"(["chad"])"},             {"africa_capitals", R"(["n'djamena"])"},
        {"sa_countries", R"(["bolivia"])"},              {"sa_capitals", R"(["sucre"])"},
        {"na_countries", R"(["mexico"])"},               {"na_capitals", R"(["mexico city"])"},
        {"oceania_countries", R"(["fiji"])"},            {"oceania_capitals", R"(["suva"])"},
        {"capital_seats", R"({"bolivia": "la paz"})"},
    };
    return [](const std::string& name) -> std::optional<std::string> {
        auto it = files.find(name);
        // A name outside the table gives no text at all, which is different from an empty file.
        if (it == files.end()) return std::nullopt;
        return it->second;
    };
}

TEST_F(LearnScreenTest, PageOfAllRegionsListsEachCountryOnceWithItsFirstRegionsCapital) {
    Levelsbase::Loader() = TwoRegionLoader();
    LearnController* learn = OpenLearnTab();
    ASSERT_NE(learn, nullptr);
    h.StepFrames(1);
    std::map<std::string, std::string> all;
    for (CountryCard* card : Cards(learn, 0)) {
        // emplace reports false for a key already present, so a country listed twice fails here.
        EXPECT_TRUE(all.emplace(card->country(), card->capitalText->text()).second) << card->country() << " twice";
        // The map has just grown by this card, so its size less 1 is the card's place: the third
        // card makes the size 3 and must have index 2.
        EXPECT_EQ(card->CardIndex, static_cast<int>(all.size()) - 1);
    }
    // The six regions hold 8 entries, and russia is in two of them, which leaves 7.
    EXPECT_EQ(all.size(), 7u);
    EXPECT_EQ(all["russia"], "Astana");
    EXPECT_EQ(all["bolivia"], "Sucre / La Paz");  // both seats of a two-seat capital
    EXPECT_EQ(all["japan"], "Tokyo");
    // Its own region's page keeps the region's capital.
    learn->ShowPage(2);
    h.StepFrames(1);
    // ShowPage(2) opened page index 1, Europe, with russia and spain.
    ASSERT_EQ(Cards(learn, 1).size(), 2u);
    for (CountryCard* card : Cards(learn, 1))
        if (card->country() == "russia") {
            EXPECT_EQ(card->capitalText->text(), "Moscow");
        }
    // Page 6 has not been opened in this test; its lists are filled all the same.
    EXPECT_EQ(learn->PageCountries(6), std::vector<std::string>{"fiji"});
    EXPECT_EQ(learn->PageCapitals(6), std::vector<std::string>{"suva"});
}

TEST_F(LearnScreenTest, VisitingTheLearnScreenLeavesTheRegionListsAsTheGamesUseThem) {
    LoadMenu();
    Levelsbase* lb = Levelsbase::instance();
    ASSERT_NE(lb, nullptr);
    // These four are copies, so the comparisons after the visit are with the earlier state and not
    // with the live lists.
    const auto europeCountries = lb->GetShuffledEuropeCountries();
    const auto europeCapitals = lb->GetShuffledEuropeCapitals();
    const auto uniqueCountries = lb->GetUniqueCountries();
    const auto uniqueCapitals = lb->GetUniqueCapitals();
    ASSERT_TRUE(h.Tap("#main_canvas/TabBar/LearnTab"));
    auto* learn = h.Find(kLearn)->GetComponent<LearnController>();
    h.StepFrames(1);
    // Opens all seven pages, since any one of them could reorder the list it is built from. Two
    // frames let each page build its cards.
    for (int page = 1; page <= 7; ++page) {
        learn->ShowPage(page);
        h.StepFrames(2);
    }
    EXPECT_EQ(lb->GetShuffledEuropeCountries(), europeCountries);
    EXPECT_EQ(lb->GetShuffledEuropeCapitals(), europeCapitals);
    EXPECT_EQ(lb->GetUniqueCountries(), uniqueCountries);
    EXPECT_EQ(lb->GetUniqueCapitals(), uniqueCapitals);
    // A Europe Capital game takes its questions from these lists: still European.
    const std::set<std::string> european(lb->europe_capitals.begin(), lb->europe_capitals.end());
    for (const auto& capital : lb->GetShuffledEuropeCapitals()) EXPECT_EQ(european.count(capital), 1u) << capital;
    // The Europe page shows the Europe pairs, each country with its capital, in
    // reading order of the shown names.
    std::vector<std::pair<std::string, std::string>> pairs, shownPairs;
    // The two lists match by position, so they are joined before sorting; sorting them apart would
    // part countries from their capitals.
    for (std::size_t i = 0; i < europeCountries.size(); ++i) pairs.emplace_back(europeCountries[i], europeCapitals[i]);
    for (std::size_t i = 0; i < learn->PageCountries(1).size(); ++i)
        shownPairs.emplace_back(learn->PageCountries(1)[i], learn->PageCapitals(1)[i]);
    std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
        return NameCollation::Less(ShownName(a.first), ShownName(b.first));
    });
    EXPECT_EQ(shownPairs, pairs);
    EXPECT_EQ(learn->PageCountries(0).size(), uniqueCountries.size());
}

TEST_F(LearnScreenTest, TheSearchFiltersEveryPageAsYouTypeAndKeepsSelections) {
    LearnController* learn = OpenLearnTab();
    ASSERT_NE(learn, nullptr);
    h.StepFrames(1);
    // The full count, which must come back once the query is cleared.
    const std::size_t all = learn->PageCountries(0).size();
    engine::Translation::SetLanguage("French");
    learn->SetQuery("cote");  // typed without the accent
    h.StepFrames(1);
    // PageCountries returns the content's keys and not the names shown, so the key is compared
    // even while the language is French.
    EXPECT_THAT(learn->PageCountries(0), ::testing::Contains("cote d'ivoire"));
    EXPECT_THAT(learn->PageCountries(3), ::testing::Contains("cote d'ivoire")) << "Africa filters too";
    EXPECT_TRUE(learn->PageCountries(1).empty());
    engine::Translation::SetLanguage("English");
    learn->SetQuery("zzz");
    h.StepFrames(1);
    EXPECT_TRUE(learn->PageCountries(0).empty());
    EXPECT_TRUE(h.Find(std::string(kLearn) + "/Pages/NoMatch")->activeInHierarchy());

    learn->SetQuery("");
    h.StepFrames(1);
    ASSERT_EQ(learn->PageCountries(0).size(), all);
    EXPECT_FALSE(h.Find(std::string(kLearn) + "/Pages/NoMatch")->activeInHierarchy());
    CountryCard* first = Cards(learn, 0).front();
    ASSERT_TRUE(h.Tap(first->gameObject()->Path()));
    h.StepFrames(1);
    // The index is taken and used again with an empty query, because a filtered page may number
    // its entries differently.
    const int index = first->CardIndex;
    const std::string chosen = learn->PageCountries(0)[static_cast<std::size_t>(index)];
    // The first four letters of the shown name keep the chosen country in the result while the
    // page around it shrinks, so its selection has to survive two changes of the list.
    learn->SetQuery(ShownName(chosen).substr(0, 4));
    h.StepFrames(1);
    learn->SetQuery("");
    h.StepFrames(1);
    EXPECT_TRUE(learn->IsSelected(0, index)) << chosen << " stays selected through a search";
}

TEST_F(LearnScreenTest, ContentHeightHasTwoCardsARowAndMoreRoomPast160Cards) {
    LearnController* learn = OpenLearnTab();
    ASSERT_NE(learn, nullptr);
    // An object made for this test, so that no real page is resized.
    auto* rect = engine::GameObject::Create("Page", learn->gameObject(), true)->rectTransform();
    struct Case {
        int count;
        float height;  // element height
        float expected;
    };
    // A row is 250 high (element 240 and spacing 10). The height is the rows times 250, less one
    // spacing, plus 400 for up to 160 cards or 1300 above that. An odd count rounds up: 161 cards
    // make 81 rows, and 20250 - 10 + 1300 = 21540.
    const Case cases[] = {
        {50, 240, 6640},           // 400 + 250 x 25 - 10
        {1, 240, 640},             // one card still takes a row
        {160, 240, 20390},         // 400 + 250 x 80 - 10
        {161, 240, 21540},         // 1300 + 250 x 81 - 10
        {222, 240, 29040},         // the page of all regions
        {0, 240, 777},             // nothing to size: kept
        {12, 0, 777},              // no element height: kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // Reset before each case: 777 is the mark by which an untouched height shows, and 500 is a
        // width the call must leave alone.
        rect->SetSizeDelta({500, 777});
        learn->AdjustContentHeight(rect, c.count, c.height, 10);
        EXPECT_FLOAT_EQ(rect->rect().height, c.expected);
        EXPECT_FLOAT_EQ(rect->rect().width, 500);
    }
    // The last two cases return without sizing; had the one with 12 cards been sized, this would
    // be 400.
    EXPECT_FLOAT_EQ(learn->addHeight, 1300);  // the last page sized had 222 cards
    learn->AdjustContentHeight(nullptr, 5, 240, 10);  // no container: only a warning
}

TEST_F(LearnScreenTest, PageButtonsShowTheSelectedPageInItsColourAndTheDarkThemeWhiteTexts) {
    LearnController* learn = OpenLearnTab();
    ASSERT_NE(learn, nullptr);
    const engine::Color black{0, 0, 0, 1}, white{1, 1, 1, 1};
    struct Case {
        int theme;
        int page;  // as UI_Select counts, from 0
        engine::Color unselectedText;
    };
    // Pages 7 and -1 lie outside the buttons 0 to 6. Then no button may look selected, and all
    // seven must stay tappable.
    const Case cases[] = {{0, 0, black}, {0, 4, black}, {1, 2, white}, {1, 6, white}, {1, 7, white}, {0, -1, black}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.theme) + " " + std::to_string(c.page));
        // Stored before UI_Select, since that call is the one expected to colour the buttons by
        // the theme.
        engine::PlayerPrefs::SetInt("theme", c.theme);
        learn->UI_Select(c.page);
        ASSERT_EQ(learn->page_buttons.size(), 7u);
        for (int i = 0; i < 7; ++i) {
            engine::GameObject* button = learn->page_buttons[static_cast<std::size_t>(i)].get();
            const bool selected = i == c.page;
            const auto text = button->GetComponentInChildren<engine::Text>()->color();
            const auto picture = button->GetComponent<engine::Image>()->color();
            EXPECT_EQ(text, selected ? white : c.unselectedText) << i;
            // An unselected button's image is white at alpha 0, so only its text is seen.
            EXPECT_EQ(picture, selected ? LearnController::kPageColors[i] : engine::Color(1, 1, 1, 0)) << i;
            // The button of the page already shown takes no taps.
            EXPECT_EQ(button->GetComponent<engine::Button>()->interactable(), !selected) << i;
        }
    }
}

TEST_F(LearnScreenTest, PageButtonsSwitchPagesAndTheLearnTabOpensOnAllRegions) {
    LearnController* learn = OpenLearnTab();
    ASSERT_NE(learn, nullptr);
    ASSERT_TRUE(h.Tap(std::string(kLearn) + "/PageButtons/Row1/PageButton6"));
    h.StepFrames(1);
    EXPECT_EQ(learn->shownPage(), 6);
    for (int p = 0; p < 7; ++p) EXPECT_EQ(learn->pageObjects[static_cast<std::size_t>(p)]->activeSelf(), p == 6) << p;
    // Leaving the tab and coming back resets the page from 6 to 0. The controller itself stays the
    // same object, so the pointer from the first visit is still used.
    ASSERT_TRUE(h.Tap("#main_canvas/TabBar/HomeTab"));
    ASSERT_TRUE(h.Tap("#main_canvas/TabBar/LearnTab"));
    h.StepFrames(1);
    EXPECT_EQ(learn->shownPage(), 0);
    EXPECT_TRUE(learn->pageObjects[0]->activeSelf());
}

TEST_F(LearnScreenTest, ComingBackToTheTabShowsTheCardsInTheCurrentLanguage) {
    Levelsbase::Loader() = TwoRegionLoader();
    LearnController* learn = OpenLearnTab();
    ASSERT_NE(learn, nullptr);
    h.StepFrames(1);
    auto japan = [&]() -> std::string {
        // Inactive cards are passed over, as they are not what the player sees. If no card
        // matches, the empty string fails the comparison and nothing crashes.
        for (CountryCard* card : Cards(learn, 0))
            if (card->gameObject()->activeSelf() && card->country() == "japan")
                return card->countryNameText->text() + " / " + card->capitalText->text();
        return "";
    };
    EXPECT_EQ(japan(), "Japan / Tokyo");
    ASSERT_TRUE(h.Tap("#main_canvas/TabBar/SettingsTab"));
    // As the language screen leaves it: the stored choice and the phrase tables.
    engine::PlayerPrefs::SetString("language", "russian");
    engine::Translation::SetLanguage("Russian");
    ASSERT_TRUE(h.Tap("#main_canvas/TabBar/LearnTab"));
    h.StepFrames(1);
    // The cards were first shown in English, so the old texts must have been replaced on the way
    // back in.
    EXPECT_EQ(japan(), "Япония / Токио");
}

TEST_F(LearnScreenTest, ATapTogglesTheCardWithOneListener) {
    LearnController* learn = OpenLearnTab();
    ASSERT_NE(learn, nullptr);
    h.StepFrames(2);
    auto cards = Cards(learn, 0);
    ASSERT_FALSE(cards.empty());
    CountryCard* card = cards[0];
    ASSERT_TRUE(card->gameObject()->activeInHierarchy());
    auto* button = card->GetComponent<engine::Button>();
    // The value is the state expected after the tap: the first, third and fifth taps turn the
    // card, and the two between turn it back.
    for (bool expected : {true, false, true, false, true}) {
        // The turned card is mostly its locator map, which zooms: the flag turns it back.
        auto st = h.Tap(expected ? card->gameObject()->Path() : card->backImage->gameObject()->Path());
        ASSERT_TRUE(st) << st.error();
        h.Step(0.3f);
        EXPECT_EQ(card->CardSelected, expected);
        // Were a listener added at every turn, one tap would toggle the card twice and leave it as
        // it was.
        EXPECT_EQ(button->onClick.ListenerCount(), 1u);
        EXPECT_TRUE(card->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).IsName(
            expected ? "Select" : "Unselect"));
        // Selected cards show the flag alone, unselected ones the name and capital.
        EXPECT_EQ(card->backImage->gameObject()->activeInHierarchy(), expected);
        EXPECT_EQ(card->countryNameText->gameObject()->activeInHierarchy(), !expected);
    }
}

// The turned card's locator: most of the card, centred on the place; a tap
// looks closer (eased), the next opens the big map there, and turning the
// card back leaves the locator at its first view for the next look.
TEST_F(LearnScreenTest, ATurnedCardLocatesItsPlaceZoomsOnATapAndThenOpensTheBigMap) {
    LearnController* learn = OpenLearnTab();
    ASSERT_NE(learn, nullptr);
    auto* popups = gc->gameObject()->AddComponent<GenericPopupController>();
    GameStartup::SetPopup(popups);
    // A failed ASSERT returns from the test early, and the destructor still unregisters the popup
    // then. This fixture's TearDown does not do it.
    struct Unset {
        ~Unset() { GameStartup::SetPopup(nullptr); }
    } unset;
    h.StepFrames(2);
    auto cards = Cards(learn, 0);
    ASSERT_GE(cards.size(), 2u);
    CountryCard* card = cards[1];
    ASSERT_TRUE(h.Tap(card->gameObject()->Path()));
    h.Step(0.5f);
    ASSERT_TRUE(card->CardSelected);
    engine::GameObject* locator = card->gameObject()->Find("Back/Locator");
    ASSERT_NE(locator, nullptr);
    EXPECT_TRUE(locator->activeInHierarchy()) << "the locator shows beside the big flag";
    auto* small = locator->Find("Map")->GetComponent<MapView>();
    ASSERT_NE(small, nullptr);
    // Asserted before the map is used to find the place.
    ASSERT_TRUE(small->map()) << "the built-in map";
    // Points into the small map's data and serves as the yardstick for both maps, so it is read
    // again after the popup opens.
    const MapPlace* place = small->map()->Find(card->country());
    ASSERT_NE(place, nullptr) << card->country();
    EXPECT_EQ(small->highlight(), card->country());
    EXPECT_EQ(small->centre(), place->bounds.center());
    const auto locatorRect = engine::testing::CanvasRectOf(locator);
    const auto cardRect = engine::testing::CanvasRectOf(card->gameObject());
    ASSERT_TRUE(locatorRect && cardRect);
    EXPECT_GT(locatorRect->width, cardRect->width / 2) << "most of the card";
    // Kept for two checks: the zoom after the first tap, and the return to this view at the end.
    const float first = small->scale();

    auto st = h.Tap(locator->Path());
    ASSERT_TRUE(st) << st.error();
    h.Step(0.5f);
    EXPECT_TRUE(card->CardSelected) << "the tap went to the locator, not the card";
    EXPECT_EQ(engine::GameObject::FindObjectOfType<MapPopup>(), nullptr) << "a closer look first";
    // The tap at least doubles the scale; the factor 0.999 allows for easing that ends a hair
    // short.
    EXPECT_GE(small->scale(), first * 2 * 0.999f);
    EXPECT_EQ(small->centre(), place->bounds.center());

    st = h.Tap(locator->Path());
    ASSERT_TRUE(st) << st.error();
    h.Step(0.5f);
    auto* popup = engine::GameObject::FindObjectOfType<MapPopup>();
    ASSERT_NE(popup, nullptr) << "the big map opened";
    auto* big = popup->gameObject()->FindChild("Map")->GetComponent<MapView>();
    EXPECT_EQ(big->highlight(), card->country());
    EXPECT_EQ(big->centre(), place->bounds.center());
    EXPECT_TRUE(big->interactive());
    EXPECT_GT(big->scale(), small->scale()) << "the big map is bigger at the same span";
    // Its zoom and pan buttons, each a fingertip wide and apart.
    for (const std::string& fault : TapTargetFaults(h)) ADD_FAILURE() << fault;
    const float bigScale = big->scale();
    ASSERT_TRUE(h.Tap(big->gameObject()->Path() + "/Controls/ZoomIn"));
    h.Step(0.3f);
    // One tap multiplies the scale by kZoomStep, within a thousandth of the starting scale.
    EXPECT_NEAR(big->scale(), bigScale * MapControls::kZoomStep, bigScale * 1e-3f);
    ASSERT_TRUE(h.Key("escape"));
    h.Step(0.5f);
    EXPECT_EQ(engine::GameObject::FindObjectOfType<MapPopup>(), nullptr) << "the back key closes it";
    // The popup took the key for itself, so the card under it stays turned.
    EXPECT_TRUE(card->CardSelected);

    ASSERT_TRUE(h.Tap(card->backImage->gameObject()->Path()));
    h.Step(0.5f);
    EXPECT_FALSE(card->CardSelected);
    // Compared exactly, because the first view has to be restored and not merely approached.
    EXPECT_EQ(small->scale(), first) << "the locator back at its first view";
}

TEST_F(LearnScreenTest, CardsExistOnlyForTheRowsInViewAndKeepTheirSelectionOffScreen) {
    LearnController* learn = OpenLearnTab();
    ASSERT_NE(learn, nullptr);
    const auto& countries = learn->PageCountries(0);
    // With more than 200 entries, the limit of 40 cards checked below can hold only if cards are
    // reused.
    ASSERT_GT(countries.size(), 200u);
    auto* scroll = h.Find(std::string(kLearn) + "/Pages/Page0")->GetComponent<engine::ScrollRect>();
    // The entries the active cards show, once their flags are decoded.
    auto shown = [&] {
        // Flags arrive some frames after a card does, so this waits for them up to a limit. The
        // result is not checked here: if the wait runs out, the loop below names the card without
        // a flag.
        h.StepUntil(
            [&] {
                for (CountryCard* card : Cards(learn, 0))
                    if (card->gameObject()->activeSelf() && !card->FlagShown()) return false;
                return true;
            },
            5);
        std::set<int> out;
        for (CountryCard* card : Cards(learn, 0)) {
            // Has to agree both ways: an active card shows its flag, and an inactive one holds
            // none.
            EXPECT_EQ(card->FlagShown(), card->gameObject()->activeSelf()) << card->country();
            if (!card->gameObject()->activeSelf()) continue;
            EXPECT_TRUE(out.insert(card->CardIndex).second) << "two cards show entry " << card->CardIndex;
            EXPECT_EQ(card->country(), countries.at(static_cast<std::size_t>(card->CardIndex)));
        }
        return out;
    };
    const auto top = shown();
    ASSERT_FALSE(top.empty());
    EXPECT_EQ(*top.begin(), 0);
    // Select the first card, scroll through the whole page and back.
    ASSERT_TRUE(h.Tap(Cards(learn, 0).at(0)->gameObject()->Path()));
    h.Step(0.3f);
    ASSERT_TRUE(learn->IsSelected(0, 0));
    std::set<int> seen;
    // Goes from the top (1) to the bottom (0) in 40 equal moves. For 222 entries, or 111 rows, a
    // move is less than 3 rows, so with three rows in view none is jumped over.
    for (int step = 0; step <= 40; ++step) {
        scroll->SetVerticalNormalizedPosition(1.f - step / 40.f);
        h.StepFrames(1);
        for (int i : shown()) seen.insert(i);
    }
    EXPECT_EQ(seen.size(), countries.size());  // every entry came into view once
    // The last step left the page at the bottom, so the highest index in view is the last entry.
    EXPECT_EQ(*shown().rbegin(), static_cast<int>(countries.size()) - 1);
    EXPECT_LT(Cards(learn, 0).size(), 40u);     // a screenful of cards, not 222
    // The selection belongs to the entry and not to a card object: entry 0 is far out of view
    // here, and the card that showed it may be showing another country.
    EXPECT_TRUE(learn->IsSelected(0, 0));
    EXPECT_FALSE(learn->IsSelected(0, 1));
    scroll->SetVerticalNormalizedPosition(1);
    h.StepFrames(2);
    for (CountryCard* card : Cards(learn, 0))
        if (card->gameObject()->activeSelf()) {
            // A reused card must take on the state of the entry it now shows: entry 0 turned, the
            // others not.
            EXPECT_EQ(card->CardSelected, card->CardIndex == 0) << card->CardIndex;
        }
}

TEST_F(LearnScreenTest, EveryNameFitsACardWithoutBreakingAWordInEveryLanguage) {
    // Each word, and each part of a hyphenated compound, fits a line of the card
    // at a size best fit allows; whole names take at most three lines.
    LearnController* learn = OpenLearnTab();
    ASSERT_NE(learn, nullptr);
    h.StepFrames(1);
    ASSERT_FALSE(Cards(learn, 0).empty());
    // One card is enough, because only its two text boxes matter and the names are set on them
    // directly.
    CountryCard* card = Cards(learn, 0).front();
    const std::string assets = std::string(testpaths::kTestDir) + "/../assets/";
    for (const char* language : {"English", "German", "French", "Spanish", "Portuguese", "Russian"}) {
        std::ifstream in(assets + "i18n/" + language + ".json");
        // If the file cannot be opened, parse throws and the test fails, where an empty list would
        // have passed unnoticed.
        const auto names = nlohmann::json::parse(in);
        for (const auto& [key, value] : names.items()) {
            // Interface terms, advert and store texts, not names.
            if (key.rfind("ui_", 0) == 0 || key.rfind("ads_", 0) == 0 || key.rfind("store_", 0) == 0) continue;
            const std::string name = value.get<std::string>();
            // Each name is tried in both boxes, whether it is a country or a capital.
            for (engine::Text* text : {card->countryNameText.get(), card->capitalText.get()}) {
                text->SetText(name);
                EXPECT_LE(text->lineCount(), 3) << language << ": " << name;
                std::string piece;
                // The added space closes the last word like the others. Going byte by byte is
                // enough for the Russian names too, since in UTF-8 no byte of a longer character
                // equals a space or a hyphen.
                for (char c : name + " ") {
                    // A hyphen stays with the part before it, as it would at the end of a line:
                    // "Guinea-Bissau" gives the pieces "Guinea-" and "Bissau".
                    if (c != ' ') piece += c;
                    if (c != ' ' && c != '-') continue;
                    // Two spaces in a row or a hyphen standing alone give no word to measure: of
                    // "A - B" only A and B are checked.
                    if (piece.empty() || piece == "-") {
                        piece.clear();
                        continue;
                    }
                    text->SetText(piece);
                    // A piece has no place to wrap, so a second line would mean that the word
                    // itself was broken.
                    EXPECT_EQ(text->lineCount(), 1) << language << ": \"" << piece << "\" of " << name;
                    piece.clear();
                }
            }
        }
    }
}

}  // namespace
}  // namespace quiz::testing
