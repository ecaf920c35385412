#pragma once
// The learn tab: one page of country cards per region plus one of all regions,
// each a scrolling grid two cards wide, and a row of page buttons.
//
// The page lists and container heights are set when the component starts; the
// cards themselves are made a few per frame (the page shown first), and only the
// rows in view are active, so neither building nor scrolling the 222 cards of
// the page of all regions stalls a frame or keeps every flag in memory.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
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
    engine::Color unselt;
    engine::Color unselt_text;
    engine::Color selt_text;

    // Selected page button colours, by page index.
    static const engine::Color kPageColors[7];
    // Room left above the first row of a page.
    static constexpr float kTopPadding = 24;
    // Milliseconds of card building a frame may take.
    static constexpr double kBuildBudgetMs = 3.0;

    static constexpr const char* kTemplate = "CountryCard";

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    void First_Learn_Screen();
    void ShowPage(int page_index);   // from 1
    void UI_Select(int page_index);  // from 0
    void AdjustContentHeight(engine::RectTransform* container, int elementsCount, float elementHeight,
                             float spacing);

    // The cards of page p, as pairs of lists (countries, capitals).
    static void PageLists(int p, std::vector<std::string>& countries, std::vector<std::string>& capitals);

    int shownPage() const { return shown_; }
    // Cards made so far on page p, and whether every page is complete.
    int BuiltCards(int p) const;
    bool Built() const;
    // Builds every remaining card now (tests and tools).
    void BuildAll();

    static void Describe(engine::Fields& f);

private:
    struct Page {
        std::vector<std::string> countries, capitals;
        std::vector<engine::Ref<CountryCard>> cards;
        int firstActive = 0, lastActive = -1;  // rows shown
    };
    void BuildPages();
    bool BuildNextCard();
    void PlaceCard(engine::GameObject* card, int index) const;
    void ShowRowsInView(int p);
    std::vector<Page> pages_;
    int shown_ = 0;
    bool started_ = false;
};

}  // namespace quiz
