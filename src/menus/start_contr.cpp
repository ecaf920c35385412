/*
 * Switches the main menu between its tabs and opens the category list of a region. Awake ties the
 * buttons to their actions, then Start picks the opening state: the settings, the question left
 * for a language change, or the list of the last region. Change_Screen hides the tab screens
 * before it shows one, while Test1 lays the list over what is there. The lastCat preference links
 * the two, as Test1 writes it and going home deletes it. Work that needs the right language waits
 * in routines until the content is ready.
 */
#include "menus/start_contr.h"

#include "engine/assets/resources.h"
#include "engine/core/application.h"
#include "engine/core/component_registry.h"
#include "core/category_names.h"
#include "core/game_controller.h"
#include "engine/core/game_object.h"
#include "menus/category_selection.h"
#include "menus/due_badge.h"
#include "menus/language_controller.h"
#include "menus/learn_controller.h"
#include "engine/core/log.h"
#include "engine/gfx/sprite.h"
#include "core/sounds_controller.h"
#include "engine/services/translation.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "pairs/pairs_load_level.h"

namespace quiz {

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// The fields hold the tab's icon, while the clickable button sits on the icon's direct parent.
// Null when the icon is unset, has no parent, or the parent carries no button.
engine::Button* TabButton(const engine::Ref<engine::Image>& picture) {
    if (!picture) return nullptr;
    engine::GameObject* parent = picture->gameObject()->parent();
    return parent ? parent->GetComponent<engine::Button>() : nullptr;
}

void SetTab(const engine::Ref<engine::Image>& picture, const engine::Ref<engine::Text>& text, const char* sprite,
            bool selected, engine::Color color) {
    if (picture) picture->SetSprite(engine::Resources::Load<engine::Sprite>(sprite));
    // The selected tab cannot be pressed, so a second tap does not run its screen change again.
    if (auto* button = TabButton(picture)) button->SetInteractable(!selected);
    if (text) text->SetColor(color);
}

// False also while no GameController exists yet, so routines can wait on it from the very start of
// the menu.
bool ContentReady() {
    auto* c = GameController::Instance();
    return c && c->IsDataReady();
}

}  // namespace

void StartContr::Describe(engine::Fields& f) {
    f.Field("home_button", &StartContr::home_button);
    f.Field("settings_button", &StartContr::settings_button);
    f.Field("learn_button", &StartContr::learn_button);
    f.Field("HomeScreen", &StartContr::HomeScreen);
    f.Field("SettingsScreen", &StartContr::SettingsScreen);
    f.Field("LearnScreen", &StartContr::LearnScreen);
    f.Field("CategoryScreen", &StartContr::CategoryScreen);
    f.Field("Lang_Screen", &StartContr::Lang_Screen);
    f.Field("Info_Screen", &StartContr::Info_Screen);
    f.Field("StartButtonText", &StartContr::StartButtonText);
    f.Field("home_text", &StartContr::home_text);
    f.Field("settings_text", &StartContr::settings_text);
    f.Field("learn_text", &StartContr::learn_text);
    f.Field("check_cat", &StartContr::check_cat);
    f.Field("categories", &StartContr::categories);
    f.Field("rejim", &StartContr::rejim);
    f.Field("TopBar_Categories", &StartContr::TopBar_Categories);
    f.Field("TopBar_Categories_text", &StartContr::TopBar_Categories_text);
    f.Field("tl", &StartContr::tl);
    f.Field("regionButtons", &StartContr::regionButtons);
    f.Field("pairsButton", &StartContr::pairsButton);
    f.Field("stats_button", &StartContr::stats_button);
    f.Field("stats_text", &StartContr::stats_text);
    f.Field("StatsScreen", &StartContr::StatsScreen);
    f.Field("homeStatsButton", &StartContr::homeStatsButton);
    f.Field("dueBadgeButton", &StartContr::dueBadgeButton);
}
ENGINE_COMPONENT(StartContr);

void StartContr::Awake() {
    // The region key comes from the button's name: a button called Region_na calls Test1 with na.
    engine::OnClickByName(regionButtons, "Region_", this,
                          [](StartContr& c, const std::string& region) { c.Test1(region); });
    engine::OnClick(TabButton(home_button), this, [](StartContr& c) { c.Change_Screen(1); });
    engine::OnClick(TabButton(settings_button), this, [](StartContr& c) { c.Change_Screen(2); });
    engine::OnClick(TabButton(learn_button), this, [](StartContr& c) {
        // The learn screen is switched on first and only then sent to its first page, so returning
        // to the tab does not leave the player on a deeper page.
        c.Change_Screen(3);
        if (c.LearnScreen)
            if (auto* learn = c.LearnScreen->GetComponent<LearnController>()) learn->First_Learn_Screen();
    });
    engine::OnClick(TabButton(stats_button), this, [](StartContr& c) { c.Change_Screen(4); });
    engine::OnClick(homeStatsButton.get(), this, [](StartContr& c) {
        PlaySound("blup");
        c.Change_Screen(4);
    });
    // The badge component is looked up from the button through its parents, and the click goes
    // straight to it. A button without a DueBadge above it gets no handler here.
    if (dueBadgeButton)
        if (auto* badge = dueBadgeButton->GetComponentInParent<DueBadge>())
            engine::OnClick(dueBadgeButton.get(), badge, [](DueBadge& b) { b.Open(); });
    if (pairsButton)
        if (auto* load = pairsButton->GetComponent<PairsLoadLevel>())
            engine::OnClick(pairsButton.get(), load, [](PairsLoadLevel& l) { l.LoadLevel(); });
}

void StartContr::Start() {
    instance = this;
    engine::Application::SetTargetFrameRate(60);
    StartRoutine(LogLanguage());
    // A return from the language choice goes before the remembered region. The settings case
    // leaves lastCat unread, while the question case reopens that region's list itself in
    // BackToQuestion.
    const auto back = LanguageController::TakeReturnPlace();
    if (back == LanguageController::ReturnPlace::Settings)
        Change_Screen(2);
    else if (back == LanguageController::ReturnPlace::Question)
        StartRoutine(BackToQuestion());
    else if (engine::PlayerPrefs::HasKey("lastCat"))
        Test1(engine::PlayerPrefs::GetString("lastCat"));
    selt = kSelected;
    unselt = kUnselected;
}

std::string StartContr::RegionTitleKey(const std::string& region) { return RegionTermKey(region); }

// Opens the category list of a region and remembers it for the next start. For na, check_cat and
// lastCat become na and tl becomes ui_north_america, the key that is translated now or, if the
// content is still loading, later by ShowListTitle.
void StartContr::Test1(const std::string& index1) {
    check_cat = index1;
    engine::PlayerPrefs::SetString("lastCat", index1);
    PlaySound("blup");
    SetShown(categories, true);
    SetShown(TopBar_Categories, true);
    // The list covers the home screen: its tab leads back home again.
    if (auto* home = TabButton(home_button)) home->SetInteractable(true);
    tl = RegionTitleKey(index1);
    // On a restart the list reopens before the content has loaded; the phrase
    // tables follow the language only from then on.
    auto* gc = GameController::Instance();
    if (gc && gc->IsDataReady()) {
        LanguageController::SyncTranslationLanguage();
        if (TopBar_Categories_text) TopBar_Categories_text->SetText(engine::Translation::Get(tl));
    } else {
        // Blanked so that no old or wrongly translated title shows while the routine waits.
        if (TopBar_Categories_text) TopBar_Categories_text->SetText("");
        StartRoutine(ShowListTitle());
    }
}

// The phrase tables follow the stored language only once the content is in;
// logged before, the line would name the start's default language.
engine::Routine StartContr::LogLanguage() {
    engine::WaitUntil ready(ContentReady);
    co_await ready;
    LanguageController::SyncTranslationLanguage();
    engine::Log::Debug("lang = " + engine::Translation::CurrentLanguage());
}

// A language chosen inside a question: the same question again once the new
// start-up has loaded the texts and closed its loading screen.
engine::Routine StartContr::BackToQuestion() {
    // The list comes back at once, behind the question to be opened, while the question has to
    // wait for the content and the loading screen.
    if (engine::PlayerPrefs::HasKey("lastCat")) Test1(engine::PlayerPrefs::GetString("lastCat"));
    engine::WaitUntil loaded([] {
        auto* c = GameController::Instance();
        return c && c->IsDataReady() && c->LoadingScreenClosed();
    });
    co_await loaded;
    // cat_name is matched against the folder names of the loaded categories, and the first match
    // is opened. If none matches, the routine ends and the player stays on the list, or on the
    // home screen when no region was stored.
    const std::string key = engine::PlayerPrefs::GetString("cat_name");
    for (const auto& category : GameController::Instance()->Categories())
        if (category.folderName == key) {
            CategorySelection::OpenCategory(category);
            co_return;
        }
}

engine::Routine StartContr::ShowListTitle() {
    engine::WaitUntil ready(ContentReady);
    co_await ready;
    LanguageController::SyncTranslationLanguage();
    // The key is read after the wait, not before it. If another region was chosen meanwhile, each
    // waiting routine writes the title of the latest one.
    if (TopBar_Categories_text) TopBar_Categories_text->SetText(engine::Translation::Get(tl));
}

// Works in two steps: hide the screens and the list's top bar and mark the four tabs unselected,
// then show and mark the chosen one. An index outside 1 to 4 stops after the first step, leaving
// no tab screen visible.
void StartContr::Change_Screen(int screen_index) {
    for (auto* screen :
         {&HomeScreen, &SettingsScreen, &LearnScreen, &CategoryScreen, &Lang_Screen, &Info_Screen, &StatsScreen})
        SetShown(*screen, false);
    SetShown(TopBar_Categories, false);
    // Resetting the tabs also makes their buttons pressable again, which frees the tab that was
    // selected before.
    SetTab(home_button, home_text, "_ui/home-off", false, unselt);
    SetTab(settings_button, settings_text, "_ui/settings-off", false, unselt);
    SetTab(learn_button, learn_text, "_ui/training-off", false, unselt);
    SetTab(stats_button, stats_text, "_ui/stats-off", false, unselt);
    switch (screen_index) {
        case 1:
            SetShown(HomeScreen, true);
            SetTab(home_button, home_text, "_ui/home-on", true, selt);
            SetShown(CategoryScreen, false);
            // Going home closes the list for good: without this key the next start no longer
            // reopens it. The other tabs leave the key alone, so a restart from them brings the
            // region's list back.
            engine::PlayerPrefs::DeleteKey("lastCat");
            break;
        case 2:
            SetShown(SettingsScreen, true);
            SetTab(settings_button, settings_text, "_ui/settings-on", true, selt);
            break;
        case 3:
            SetShown(LearnScreen, true);
            SetTab(learn_button, learn_text, "_ui/training-on", true, selt);
            break;
        case 4:
            SetShown(StatsScreen, true);
            SetTab(stats_button, stats_text, "_ui/stats-on", true, selt);
            break;
        default:
            break;
    }
}

}  // namespace quiz
