#pragma once
// The learn tab: one page of country cards per region plus one of all regions,
// each a scrolling grid two cards wide, and a row of page buttons.
//
// The page lists and container heights are set when the component starts. Cards
// exist only for the rows in view (and one row either side): a card whose row
// scrolls away takes the next row that comes into view, so the 222 cards of the
// page of all regions cost a screenful of cards, flags and texts, and opening
// or scrolling a page never makes more than a screenful in one frame.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace quiz {

class CountryCard;

class LearnController : public engine::Component {
public:
    engine::Ref<engine::GameObject> content;
    // templates/CountryCard, loaded when the component wakes.
    std::shared_ptr<engine::Prefab> countryCardTemplate;
    engine::Ref<engine::GameObject> cardParent;
    std::vector<std::string> countryNames;
    std::vector<std::string> capitals;
    int PagesCount = 7;
    float addHeight = 0;
    float elementHeight = 240;
    float spacing = 10;
    engine::Ref<engine::GameObject> Elements;
    engine::Ref<engine::GameObject> page;
    std::vector<engine::Ref<engine::GameObject>> pageObjects;
    std::vector<engine::Ref<engine::GameObject>> page_elements;
    std::vector<engine::Ref<engine::GameObject>> page_buttons;
    // The search row: the typed text (or the prompt), its clear button, and the
    // line shown when nothing matches.
    engine::Ref<engine::Text> searchText;
    engine::Ref<engine::Button> searchClear;
    engine::Ref<engine::GameObject> noMatch;
    engine::Color unselt;
    engine::Color unselt_text;
    engine::Color selt_text;

    // Selected page button colours, by page index.
    static const engine::Color kPageColors[7];
    // Room left above the first row of a page.
    static constexpr float kTopPadding = 24;

    static constexpr const char* kTemplate = "CountryCard";

    void Awake() override;
    void Start() override;
    // Coming back to the tab fills the cards anew: the language may have changed.
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;

    // The search typed so far ("" for none); SetQuery filters every page at once.
    const std::string& Query() const { return query_; }
    void SetQuery(const std::string& query);

    void First_Learn_Screen();
    void ShowPage(int page_index);   // from 1
    void UI_Select(int page_index);  // from 0
    void AdjustContentHeight(engine::RectTransform* container, int elementsCount, float elementHeight,
                             float spacing);

    // The cards of page p, as pairs of lists (countries, capitals).
    static void PageLists(int p, std::vector<std::string>& countries, std::vector<std::string>& capitals);

    int shownPage() const { return shown_; }
    // The pairs page p shows (in reading order of the names, filtered by the search).
    const std::vector<std::string>& PageCountries(int p) const;
    const std::vector<std::string>& PageCapitals(int p) const;
    // Whether the pages are set up (the component has started).
    bool Built() const { return started_; }
    // Whether card i of page p is selected, on screen or not.
    bool IsSelected(int p, int i) const;

    static void Describe(engine::Fields& f);

private:
    struct Slot {
        engine::Ref<CountryCard> card;
        int index = -1;  // the entry it shows, -1 when free
    };
    struct Page {
        // Every pair of the page, in reading order of the shown names.
        std::vector<std::string> allCountries, allCapitals;
        // The pairs the search lets through (all of them without a search).
        std::vector<std::string> countries, capitals;
        std::vector<char> selected;  // by shown entry, kept while a card is off screen
        std::set<std::string> selectedIds;  // the same by country, across searches
        std::vector<Slot> slots;     // the page's cards
    };
    void BuildPages();
    // Shows on every page only the pairs whose shown name holds the query.
    void ApplySearch();
    void ShowSearch();
    // Typing on the learn screen goes into the search (a desktop keyboard).
    void TakeTyping();
    CountryCard* NewCard(int p);
    void Bind(int p, Slot& slot, int index);
    void Release(int p, Slot& slot);
    void PlaceCard(engine::GameObject* card, int index) const;
    // A card's height at the player's text size: larger text gets taller cards,
    // so its names grow instead of shrinking to fit.
    float CardHeight() const;
    void ShowRowsInView(int p);
    std::vector<Page> pages_;
    std::string query_;
    int shown_ = 0;
    bool started_ = false;
    float laidScale_ = 1;  // the text size the cards were laid out for
};

}  // namespace quiz
