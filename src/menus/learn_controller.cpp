/*
 * Shows the country cards as searchable pages and reuses a small set of cards while the player
 * scrolls. Start builds the full sorted lists once; ApplySearch filters them into the shown lists,
 * sizes the grids and frees the cards; ShowRowsInView, run from LateUpdate, binds free cards to
 * the entries in view. A card's index always refers to the current filtered list, so cards must be
 * released before that list changes. Selection moves between three places: the bound card, the
 * page's flags by shown entry, and the set by country that outlasts a search.
 */
#include "menus/learn_controller.h"

#include <algorithm>
#include <cmath>

#include "content/levels_base.h"
#include "core/name_collation.h"
#include "core/title_case.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
#include "engine/services/translation.h"
#include "engine/ui/button.h"
#include "engine/ui/input.h"
#include "loading/game_startup.h"
#include "popups/generic_popup_controller.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "menus/country_card.h"

namespace quiz {

namespace {

constexpr engine::Color Rgb(int r, int g, int b) { return {r / 255.f, g / 255.f, b / 255.f, 1.f}; }

// Left and right margin of a page's grid.
constexpr float kSidePadding = 24;

// An unset reference gives null, so callers can test it together with a missing transform.
engine::RectTransform* RectOf(const engine::Ref<engine::GameObject>& object) {
    return object ? object->rectTransform() : nullptr;
}

}  // namespace

// Deep enough for the white name of the selected page to read at 4.5:1.
const engine::Color LearnController::kPageColors[7] = {Rgb(180, 94, 23),  Rgb(153, 109, 8),  Rgb(83, 128, 45),
                                                       Rgb(31, 122, 182), Rgb(78, 104, 233), Rgb(126, 93, 223),
                                                       Rgb(210, 48, 134)};

void LearnController::Describe(engine::Fields& f) {
    f.Field("content", &LearnController::content);
    f.Field("cardParent", &LearnController::cardParent);
    f.Field("PagesCount", &LearnController::PagesCount);
    f.Field("Elements", &LearnController::Elements);
    f.Field("pageObjects", &LearnController::pageObjects);
    f.Field("page_elements", &LearnController::page_elements);
    f.Field("page_buttons", &LearnController::page_buttons);
    f.Field("searchText", &LearnController::searchText);
    f.Field("searchClear", &LearnController::searchClear);
    f.Field("noMatch", &LearnController::noMatch);
}
ENGINE_COMPONENT(LearnController);

void LearnController::Awake() {
    countryCardTemplate = engine::Prefab::Load(std::string("templates/") + kTemplate);
    // Only logged: NewCard then returns null and the pages stay without cards.
    if (!countryCardTemplate) engine::Log::Error(std::string("No template ") + kTemplate);
    // page_buttons[i] shows page i + 1.
    for (std::size_t i = 0; i < page_buttons.size(); ++i)
        if (page_buttons[i])
            engine::OnClick(page_buttons[i]->GetComponent<engine::Button>(), this,
                            [page = static_cast<int>(i) + 1](LearnController& c) { c.ShowPage(page); });
    engine::OnClick(searchClear.get(), this, [](LearnController& c) { c.SetQuery(""); });
}

void LearnController::Start() {
    // Set first, because ShowRowsInView does nothing until it is true. A page chosen by ShowPage
    // before this point is kept in shown_ and gets its cards from ApplySearch, once BuildPages has
    // made the lists.
    started_ = true;
    laidScale_ = engine::Text::TextScale();
    BuildPages();
    ApplySearch();
    UI_Select(shown_);
}

// Releasing saves each card's selection and hides it; the next ShowRowsInView binds it again with
// fresh texts. Before Start there are no pages, so the first call does nothing.
void LearnController::OnEnable() {
    for (std::size_t p = 0; p < pages_.size(); ++p)
        for (Slot& slot : pages_[p].slots) Release(static_cast<int>(p), slot);
}

// Appends to both lists, so the caller clears them first. Page 0 holds all regions, 1 to 6 one
// region each; any other number, or a missing Levelsbase, adds nothing. Entry i of one list
// belongs to entry i of the other.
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
        engine::Log::Debug("page " + std::to_string(p));
        PageLists(p, countryNames, capitals);
        // A capital list shorter than its countries pairs only what it can.
        const std::size_t n = std::min(countryNames.size(), capitals.size());
        countryNames.resize(n);
        capitals.resize(n);
        engine::Log::Debug(std::to_string(n) + " cards");
        // Reading order of the names as shown, in the player's language.
        std::vector<std::pair<std::string, std::size_t>> order;
        order.reserve(n);
        // Sorts keys together with their old positions instead of the names themselves, so that
        // one order can be applied to both lists and each country keeps its capital. Names with
        // equal keys stay in source order.
        for (std::size_t i = 0; i < n; ++i) order.emplace_back(NameCollation::Key(ShownName(countryNames[i])), i);
        std::stable_sort(order.begin(), order.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        Page& pg = pages_[static_cast<std::size_t>(p)];
        for (const auto& [key, i] : order) {
            pg.allCountries.push_back(countryNames[i]);
            pg.allCapitals.push_back(capitals[i]);
        }
    }
}

void LearnController::SetQuery(const std::string& query) {
    if (query == query_) return;
    query_ = query;
    ApplySearch();
}

// The order is fixed: release the cards while their indexes still fit the old list, carry the
// flags over into selectedIds, and only then rebuild the list and its flags. Filtering first would
// write a card's selection to the wrong country.
void LearnController::ApplySearch() {
    for (std::size_t p = 0; p < pages_.size(); ++p) {
        Page& pg = pages_[p];
        for (Slot& slot : pg.slots) Release(static_cast<int>(p), slot);
        // Touches only the countries shown until now. One hidden by the last search keeps its
        // place in the set and is selected again when a later search lets it through.
        for (std::size_t i = 0; i < pg.countries.size(); ++i) {
            if (pg.selected[i])
                pg.selectedIds.insert(pg.countries[i]);
            else
                pg.selectedIds.erase(pg.countries[i]);
        }
        pg.countries.clear();
        pg.capitals.clear();
        for (std::size_t i = 0; i < pg.allCountries.size(); ++i) {
            if (!NameCollation::Matches(ShownName(pg.allCountries[i]), query_)) continue;
            pg.countries.push_back(pg.allCountries[i]);
            pg.capitals.push_back(pg.allCapitals[i]);
        }
        pg.selected.assign(pg.countries.size(), 0);
        for (std::size_t i = 0; i < pg.countries.size(); ++i) pg.selected[i] = pg.selectedIds.count(pg.countries[i]) > 0;
        engine::RectTransform* container = p < page_elements.size() ? RectOf(page_elements[p]) : nullptr;
        AdjustContentHeight(container, static_cast<int>(pg.countries.size()), CardHeight(), spacing);
        // A new search starts at the top of the list.
        if (container) container->SetAnchoredPosition({container->anchoredPosition().x, 0});
    }
    ShowSearch();
    ShowRowsInView(shown_);
}

void LearnController::ShowSearch() {
    if (searchText) {
        const bool empty = query_.empty();
        searchText->SetText(empty ? engine::Translation::Get("ui_learn_search") : query_);
        auto c = searchText->color();
        c.a = empty ? 0.75f : 1.f;
        searchText->SetColor(c);
    }
    if (searchClear) searchClear->gameObject()->SetActive(!query_.empty());
    // Needs a non-empty query, so a page that has no entries of its own does not claim a failed
    // search.
    const bool none = shown_ >= 0 && static_cast<std::size_t>(shown_) < pages_.size() &&
                      pages_[static_cast<std::size_t>(shown_)].countries.empty() && !query_.empty();
    if (noMatch) noMatch->SetActive(none);
}

void LearnController::Update() { TakeTyping(); }

void LearnController::TakeTyping() {
    if (!started_ || !gameObject()->activeInHierarchy()) return;
    // While a popup is up, typed keys do not reach the search behind it.
    if (auto* popups = GameStartup::popup(); popups && popups->IsShowing()) return;
    std::string query = query_;
    query += engine::Input::inputString();
    if (engine::Input::GetKeyDown("backspace") && !query.empty()) {
        // One character back, not one byte.
        std::size_t cut = query.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(query[cut]) & 0xC0) == 0x80) --cut;
        // UTF-8 continuation bytes have the top bits 10, so the cut moves back to the lead byte:
        // for "é" (C3 A9) it steps from A9 to C3 and both bytes go.
        query.erase(cut);
    }
    // Runs every frame, but SetQuery returns at once when the text is unchanged, so the lists are
    // filtered again only after a real edit.
    SetQuery(query);
}

// Sets the height of a two-column grid, rounding an odd count up to a full row. With 5 cards of
// 240 and a gap of 10 there are 3 rows: 400 + 250 * 3 - 10 = 1140. The rows start kTopPadding down
// and end at 764, which leaves 376 free below them. Unusable arguments leave the container as it
// is.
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

const std::vector<std::string>& LearnController::PageCountries(int p) const {
    static const std::vector<std::string> none;
    return p >= 0 && p < static_cast<int>(pages_.size()) ? pages_[static_cast<std::size_t>(p)].countries : none;
}

const std::vector<std::string>& LearnController::PageCapitals(int p) const {
    static const std::vector<std::string> none;
    return p >= 0 && p < static_cast<int>(pages_.size()) ? pages_[static_cast<std::size_t>(p)].capitals : none;
}

// Asks the bound card first, because a tap changes the card and the page's flag catches up only in
// Release. For an entry without a card the flag is current.
bool LearnController::IsSelected(int p, int i) const {
    if (p < 0 || p >= static_cast<int>(pages_.size())) return false;
    const Page& pg = pages_[static_cast<std::size_t>(p)];
    for (const Slot& slot : pg.slots)
        if (slot.index == i && slot.card) return slot.card->CardSelected;
    return i >= 0 && static_cast<std::size_t>(i) < pg.selected.size() && pg.selected[static_cast<std::size_t>(i)];
}

// Makes a hidden card inside page p's own grid, so cards are not shared between pages. Returns
// null without a template or grid, or when the template lacks the CountryCard component; in that
// last case the useless object is destroyed.
CountryCard* LearnController::NewCard(int p) {
    const std::size_t ps = static_cast<std::size_t>(p);
    if (!countryCardTemplate || ps >= page_elements.size() || !page_elements[ps]) return nullptr;
    engine::GameObject* object = countryCardTemplate->Instantiate(page_elements[ps].get());
    if (!object) return nullptr;
    object->SetActive(false);
    auto* card = object->GetComponent<CountryCard>();
    if (!card) {
        engine::Log::Error("The card template has no CountryCard component");
        engine::GameObject::Destroy(object);
    }
    return card;
}

// Expects a free slot with a live card and an index inside the filtered lists; neither is checked
// here.
void LearnController::Bind(int p, Slot& slot, int index) {
    Page& pg = pages_[static_cast<std::size_t>(p)];
    CountryCard* card = slot.card.get();
    const std::size_t i = static_cast<std::size_t>(index);
    slot.index = index;
    PlaceCard(card->gameObject(), index);
    card->SetCardData(pg.countries[i], pg.capitals[i], index);
    card->gameObject()->SetActive(true);
    // The card may come from another entry, so its selection is overwritten with the flag saved
    // for this one.
    card->ShowSelected(pg.selected[i] != 0);
}

// Writes the card's selection back before giving up the index, since the card will soon show
// another entry. The index must still fit pages_[p].selected. Releasing a free slot again is
// harmless: with index -1 nothing is written.
void LearnController::Release(int p, Slot& slot) {
    if (slot.index >= 0 && slot.card)
        pages_[static_cast<std::size_t>(p)].selected[static_cast<std::size_t>(slot.index)] = slot.card->CardSelected;
    slot.index = -1;
    if (slot.card) slot.card->gameObject()->SetActive(false);
}

// Anchors the card to the left or right half of the grid and insets it. With a padding of 24 and a
// spacing of 10, the card is 29 narrower than its half and shifted 9.5 towards the outer edge
// mirrored inwards: the left card ends up 24 from the grid's edge and 5 from the middle, the right
// one likewise, so the gap between them is 10.
void LearnController::PlaceCard(engine::GameObject* card, int index) const {
    engine::RectTransform* rt = card->rectTransform();
    if (!rt) return;
    const int column = index % 2, row = index / 2;
    const float half = column * 0.5f;
    rt->SetAnchors({half, 1}, {half + 0.5f, 1});
    rt->SetPivot({0.5f, 1});
    const float height = CardHeight();
    rt->SetSizeDelta({-(kSidePadding + spacing / 2), height});
    const float x = kSidePadding / 2 - spacing / 4;
    rt->SetAnchoredPosition({column == 0 ? x : -x, -(kTopPadding + row * (height + spacing))});
}

float LearnController::CardHeight() const { return std::round(elementHeight * engine::Text::TextScale()); }

void LearnController::LateUpdate() {
    if (!started_) return;
    // Card height and grid height both depend on the scale, so the grids are sized again and the
    // cards released. As with a search, the lists jump to the top; selections are kept.
    if (laidScale_ != engine::Text::TextScale()) {
        // The text size changed under the list: every card takes its new height.
        laidScale_ = engine::Text::TextScale();
        ApplySearch();
    }
    ShowRowsInView(shown_);
}

// Brings the bound cards of page p in line with the scroll position. It can run every frame:
// entries that already have a card in range are left alone. An empty list needs no work, as
// ApplySearch has released its cards.
void LearnController::ShowRowsInView(int p) {
    if (!started_ || p < 0 || p >= static_cast<int>(pages_.size())) return;
    const std::size_t ps = static_cast<std::size_t>(p);
    Page& pg = pages_[ps];
    engine::RectTransform* container = ps < page_elements.size() ? RectOf(page_elements[ps]) : nullptr;
    engine::RectTransform* viewport = ps < pageObjects.size() ? RectOf(pageObjects[ps]) : nullptr;
    if (!container || !viewport || pg.countries.empty()) return;
    const float rowHeight = CardHeight() + spacing;
    // The container's y grows as the list scrolls. At scale 1 a row takes 250; with y = 1024 and a
    // viewport 1000 high, top is 1000, so first is 4 - 1 = 3 and last is 8 + 1 = 9, which asks for
    // entries 6 to 19. Clamping holds the rows inside the list when it is dragged past an end.
    const float top = container->anchoredPosition().y - kTopPadding;
    const int count = static_cast<int>(pg.countries.size());
    const int rows = (count + 1) / 2;
    // One row of margin on each side, so a drag never uncovers an empty slot.
    const int first = std::clamp(static_cast<int>(std::floor(top / rowHeight)) - 1, 0, rows - 1);
    const int last = std::clamp(static_cast<int>(std::floor((top + viewport->rect().height) / rowHeight)) + 1, 0, rows - 1);
    // The last row may hold a single card, hence the limit at count - 1.
    const int from = first * 2, to = std::min(count - 1, last * 2 + 1);

    std::vector<char> covered(static_cast<std::size_t>(to - from + 1), 0);
    // Cards out of range are freed before new ones are bound, so the loop below can reuse them
    // instead of making more.
    for (Slot& slot : pg.slots) {
        if (!slot.card) continue;
        if (slot.index >= from && slot.index <= to)
            covered[static_cast<std::size_t>(slot.index - from)] = 1;
        else if (slot.index >= 0)
            Release(p, slot);
    }
    for (int index = from; index <= to; ++index) {
        if (covered[static_cast<std::size_t>(index - from)]) continue;
        Slot* free = nullptr;
        for (Slot& slot : pg.slots)
            if (slot.card && slot.index < 0) {
                free = &slot;
                break;
            }
        if (!free) {
            CountryCard* card = NewCard(p);
            // Gives up for this call; a later frame tries again.
            if (!card) return;
            pg.slots.push_back(Slot{engine::Ref<CountryCard>(card), -1});
            // Taken after push_back, which may move the slots in memory; an earlier pointer would
            // dangle.
            free = &pg.slots.back();
        }
        Bind(p, *free, index);
    }
}

void LearnController::First_Learn_Screen() {
    engine::Log::Debug("== first learn screen");
    ShowPage(1);
}

// Counts from 1, while shown_ and the lists count from 0. A number outside the range hides the
// pages, empties the page reference and leaves no button selected. Before Start only the visible
// page and the buttons change; the cards follow from Start.
void LearnController::ShowPage(int page_index) {
    const int index = page_index - 1;
    for (std::size_t i = 0; i < pageObjects.size(); ++i)
        if (pageObjects[i]) pageObjects[i]->SetActive(static_cast<int>(i) == index);
    page = index >= 0 && static_cast<std::size_t>(index) < page_elements.size()
               ? page_elements[static_cast<std::size_t>(index)]
               : engine::Ref<engine::GameObject>();
    shown_ = index;
    if (started_) ShowSearch();
    UI_Select(index);
    ShowRowsInView(index);
}

void LearnController::UI_Select(int page_index) {
    unselt = engine::Color{1, 1, 1, 0};
    unselt_text = engine::Color{0, 0, 0, 1};
    selt_text = engine::Color{1, 1, 1, 1};
    // Theme 1 uses white for unselected names too. The theme is read on each call, so a switch
    // shows after the next one.
    if (engine::PlayerPrefs::GetInt("theme", 0) == 1) unselt_text = selt_text;
    for (std::size_t i = 0; i < page_buttons.size(); ++i) {
        engine::GameObject* button = page_buttons[i].get();
        if (!button) continue;
        // Besides matching the page, the index must lie within the seven entries of kPageColors,
        // which is read with it below.
        const bool selected = static_cast<int>(i) == page_index && page_index >= 0 && page_index < 7;
        if (auto* picture = button->GetComponent<engine::Image>())
            picture->SetColor(selected ? kPageColors[i] : unselt);
        if (auto* text = button->GetComponentInChildren<engine::Text>()) text->SetColor(selected ? selt_text : unselt_text);
        // The selected button takes no taps, so the open page cannot be opened again from its own
        // button.
        if (auto* click = button->GetComponent<engine::Button>()) click->SetInteractable(!selected);
    }
}

}  // namespace quiz
