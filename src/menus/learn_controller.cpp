#include "menus/learn_controller.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "content/levels_base.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"
#include "menus/country_card.h"

namespace quiz {

namespace {

constexpr engine::Color Rgb(int r, int g, int b) { return {r / 255.f, g / 255.f, b / 255.f, 1.f}; }

// Left and right margin of a page's grid.
constexpr float kSidePadding = 24;

[[maybe_unused]] const bool kActions = [] {
    engine::UIActions::Register<LearnController>("ShowPage", [](LearnController& c, const std::string& a) {
        c.ShowPage(std::atoi(a.c_str()));
    });
    engine::UIActions::Register<LearnController>("First_Learn_Screen",
                                                 [](LearnController& c, const std::string&) { c.First_Learn_Screen(); });
    return true;
}();

engine::RectTransform* RectOf(const engine::Ref<engine::GameObject>& object) {
    return object ? object->rectTransform() : nullptr;
}

}  // namespace

const engine::Color LearnController::kPageColors[7] = {Rgb(235, 160, 98),  Rgb(247, 203, 104), Rgb(156, 206, 114),
                                                       Rgb(100, 178, 229), Rgb(111, 132, 237), Rgb(149, 122, 229),
                                                       Rgb(232, 149, 193)};

void LearnController::Describe(engine::Fields& f) {
    f.Field("content", &LearnController::content);
    f.Field("cardParent", &LearnController::cardParent);
    f.Field("PagesCount", &LearnController::PagesCount);
    f.Field("Elements", &LearnController::Elements);
    f.Field("pageObjects", &LearnController::pageObjects);
    f.Field("page_elements", &LearnController::page_elements);
    f.Field("page_buttons", &LearnController::page_buttons);
}
ENGINE_COMPONENT(LearnController);

void LearnController::Awake() {
    countryCardTemplate = engine::Prefab::Load(std::string("templates/") + kTemplate);
    if (!countryCardTemplate) engine::Log::Error(std::string("No template ") + kTemplate);
}

void LearnController::Start() {
    started_ = true;
    BuildPages();
    UI_Select(shown_);
}

void LearnController::PageLists(int p, std::vector<std::string>& countries, std::vector<std::string>& capitals) {
    const Levelsbase* lb = Levelsbase::instance();
    if (!lb) return;
    // Copies: the shared lists stay as the question generators expect them.
    auto append = [&](const std::vector<std::string>& a, const std::vector<std::string>& b) {
        countries.insert(countries.end(), a.begin(), a.end());
        capitals.insert(capitals.end(), b.begin(), b.end());
    };
    switch (p) {
        case 0: append(lb->GetUniqueCountries(), lb->GetUniqueCapitals()); break;
        case 1: append(lb->GetShuffledEuropeCountries(), lb->GetShuffledEuropeCapitals()); break;
        case 2: append(lb->GetShuffledAsiaCountries(), lb->GetShuffledAsiaCapitals()); break;
        case 3: append(lb->GetShuffledAfricaCountries(), lb->GetShuffledAfricaCapitals()); break;
        case 4: append(lb->GetShuffledNACountries(), lb->GetShuffledNACapitals()); break;
        case 5: append(lb->GetShuffledSACountries(), lb->GetShuffledSACapitals()); break;
        case 6: append(lb->GetShuffledOceaniaCountries(), lb->GetShuffledOceaniaCapitals()); break;
        default: break;
    }
}

void LearnController::BuildPages() {
    pages_.assign(static_cast<std::size_t>(std::max(PagesCount, 0)), Page{});
    for (int p = 0; p < PagesCount; ++p) {
        countryNames.clear();
        capitals.clear();
        engine::Log::Info("page " + std::to_string(p));
        PageLists(p, countryNames, capitals);
        // A capital list shorter than its countries pairs only what it can.
        const std::size_t n = std::min(countryNames.size(), capitals.size());
        countryNames.resize(n);
        capitals.resize(n);
        engine::Log::Info(std::to_string(n) + " cards");
        const std::size_t ps = static_cast<std::size_t>(p);
        AdjustContentHeight(ps < page_elements.size() ? RectOf(page_elements[ps]) : nullptr, static_cast<int>(n),
                            elementHeight, spacing);
        pages_[ps].countries = countryNames;
        pages_[ps].capitals = capitals;
    }
}

void LearnController::AdjustContentHeight(engine::RectTransform* container, int elementsCount, float height,
                                          float gap) {
    if (height <= 0 || elementsCount <= 0 || !container) {
        engine::Log::Warning("Недопустимые параметры для настройки высоты контента.");
        return;
    }
    addHeight = elementsCount <= 160 ? 400.f : 1300.f;
    const float rows = static_cast<float>((elementsCount + 1) / 2);
    container->SetSizeWithCurrentAnchors(1, std::max(0.f, addHeight + (height + gap) * rows - gap));
}

int LearnController::BuiltCards(int p) const {
    if (p < 0 || p >= static_cast<int>(pages_.size())) return 0;
    return static_cast<int>(pages_[static_cast<std::size_t>(p)].cards.size());
}

bool LearnController::Built() const {
    if (!started_) return false;
    for (const Page& pg : pages_)
        if (pg.cards.size() < pg.countries.size()) return false;
    return true;
}

void LearnController::BuildAll() {
    while (BuildNextCard()) {
    }
    ShowRowsInView(shown_);
}

bool LearnController::BuildNextCard() {
    if (!countryCardTemplate) return false;
    // The page on screen first, then the others in order.
    int p = -1;
    auto incomplete = [this](int i) {
        const Page& pg = pages_[static_cast<std::size_t>(i)];
        return pg.cards.size() < pg.countries.size() && static_cast<std::size_t>(i) < page_elements.size() &&
               page_elements[static_cast<std::size_t>(i)];
    };
    if (shown_ >= 0 && shown_ < static_cast<int>(pages_.size()) && incomplete(shown_)) p = shown_;
    for (int i = 0; p < 0 && i < static_cast<int>(pages_.size()); ++i)
        if (incomplete(i)) p = i;
    if (p < 0) return false;

    Page& pg = pages_[static_cast<std::size_t>(p)];
    const int index = static_cast<int>(pg.cards.size());
    engine::GameObject* object = countryCardTemplate->Instantiate(page_elements[static_cast<std::size_t>(p)].get());
    if (!object) {
        pg.cards.emplace_back();
        return true;
    }
    // Cards wait inactive until their row scrolls into view.
    object->SetActive(false);
    PlaceCard(object, index);
    auto* card = object->GetComponent<CountryCard>();
    if (card)
        card->SetCardData(pg.countries[static_cast<std::size_t>(index)], pg.capitals[static_cast<std::size_t>(index)],
                          index);
    else
        engine::Log::Error("The card template has no CountryCard component");
    pg.cards.emplace_back(card);
    return true;
}

void LearnController::PlaceCard(engine::GameObject* card, int index) const {
    engine::RectTransform* rt = card->rectTransform();
    if (!rt) return;
    const int column = index % 2, row = index / 2;
    const float half = column * 0.5f;
    rt->SetAnchors({half, 1}, {half + 0.5f, 1});
    rt->SetPivot({0.5f, 1});
    rt->SetSizeDelta({-(kSidePadding + spacing / 2), elementHeight});
    const float x = kSidePadding / 2 - spacing / 4;
    rt->SetAnchoredPosition({column == 0 ? x : -x, -(kTopPadding + row * (elementHeight + spacing))});
}

void LearnController::LateUpdate() {
    if (!started_) return;
    if (!Built()) {
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        while (std::chrono::duration<double, std::milli>(Clock::now() - start).count() < kBuildBudgetMs)
            if (!BuildNextCard()) break;
    }
    ShowRowsInView(shown_);
}

void LearnController::ShowRowsInView(int p) {
    if (p < 0 || p >= static_cast<int>(pages_.size())) return;
    const std::size_t ps = static_cast<std::size_t>(p);
    Page& pg = pages_[ps];
    engine::RectTransform* container = ps < page_elements.size() ? RectOf(page_elements[ps]) : nullptr;
    engine::RectTransform* viewport = ps < pageObjects.size() ? RectOf(pageObjects[ps]) : nullptr;
    if (!container || !viewport) return;
    const float rowHeight = elementHeight + spacing;
    const float top = container->anchoredPosition().y - kTopPadding;
    const int rows = (static_cast<int>(pg.countries.size()) + 1) / 2;
    // One row of margin on each side, so a drag never uncovers an empty slot.
    const int first = std::max(0, static_cast<int>(std::floor(top / rowHeight)) - 1);
    const int last = std::min(rows - 1, static_cast<int>(std::floor((top + viewport->rect().height) / rowHeight)) + 1);
    auto setRow = [&pg](int row, bool shown) {
        for (int i = row * 2; i < row * 2 + 2 && i < static_cast<int>(pg.cards.size()); ++i) {
            CountryCard* card = pg.cards[static_cast<std::size_t>(i)].get();
            if (card && card->gameObject()->activeSelf() != shown) card->gameObject()->SetActive(shown);
        }
    };
    for (int row = pg.firstActive; row <= pg.lastActive; ++row)
        if (row < first || row > last) setRow(row, false);
    for (int row = first; row <= last; ++row) setRow(row, true);
    pg.firstActive = first;
    pg.lastActive = last;
}

void LearnController::First_Learn_Screen() {
    engine::Log::Info("== first learn screen");
    ShowPage(1);
}

void LearnController::ShowPage(int page_index) {
    const int index = page_index - 1;
    for (std::size_t i = 0; i < pageObjects.size(); ++i)
        if (pageObjects[i]) pageObjects[i]->SetActive(static_cast<int>(i) == index);
    page = index >= 0 && static_cast<std::size_t>(index) < page_elements.size()
               ? page_elements[static_cast<std::size_t>(index)]
               : engine::Ref<engine::GameObject>();
    shown_ = index;
    UI_Select(index);
    ShowRowsInView(index);
}

void LearnController::UI_Select(int page_index) {
    unselt = engine::Color{1, 1, 1, 0};
    unselt_text = engine::Color{0, 0, 0, 1};
    selt_text = engine::Color{1, 1, 1, 1};
    if (engine::PlayerPrefs::GetInt("theme", 0) == 1) unselt_text = selt_text;
    for (std::size_t i = 0; i < page_buttons.size(); ++i) {
        engine::GameObject* button = page_buttons[i].get();
        if (!button) continue;
        const bool selected = static_cast<int>(i) == page_index && page_index >= 0 && page_index < 7;
        if (auto* picture = button->GetComponent<engine::Image>())
            picture->SetColor(selected ? kPageColors[i] : unselt);
        if (auto* text = button->GetComponentInChildren<engine::Text>()) text->SetColor(selected ? selt_text : unselt_text);
        if (auto* click = button->GetComponent<engine::Button>()) click->SetInteractable(!selected);
    }
}

}  // namespace quiz
