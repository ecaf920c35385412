/*
 * Builds the category buttons for the chosen region and leads from a tap to a group's members or
 * to the game scene. Enabling only sets a flag; Update waits for the game controller's data, then
 * LoadList copies the categories into level 0 selectors and calls Draw. Draw clears the old
 * buttons, has Collect pick the selectors of one depth and region, and makes a button for each.
 * Going down draws from the tapped group's children, while going back starts again from the root
 * list in categorySelectors.
 */
#include "menus/category_selection.h"

#include <algorithm>

#include "engine/assets/resources.h"
#include "engine/core/component_registry.h"
#include "core/game_controller.h"
#include "engine/core/game_object.h"
#include "menus/language_controller.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "loading/localized_text.h"
#include "loading/game_startup.h"
#include "loading/resource.h"
#include "core/sounds_controller.h"
#include "menus/review_entry.h"
#include "menus/start_contr.h"
#include "core/category_key.h"
#include "core/ui_utils.h"
#include "engine/services/translation.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/image.h"

namespace quiz {

namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

bool CategorySelection::InRegion(const std::string& key, const std::string& region) {
    // Category keys are "<region>_<mode>": match the region part, or "sa" would
    // take in asia's categories too. Keys of other shapes match as substrings.
    const auto underscore = key.find('_');
    // An empty region matches here too, since an empty string is found in any text.
    if (underscore == std::string::npos) return Contains(key, region);
    // Only the part before the first underscore is compared, and as a whole: "asia_flag" matches
    // "asia" but neither "as" nor "sa".
    return region.empty() || key.compare(0, underscore, region) == 0;
}

namespace {

// Gives null when the child or its component is missing, so callers skip that part of the button.
// The root itself must not be null.
engine::Text* TextAt(engine::GameObject* root, const char* path) {
    engine::GameObject* o = root->Find(path);
    return o ? o->GetComponent<engine::Text>() : nullptr;
}

engine::Image* ImageAt(engine::GameObject* root, const char* path) {
    engine::GameObject* o = root->Find(path);
    return o ? o->GetComponent<engine::Image>() : nullptr;
}

std::shared_ptr<engine::Sprite> ContentIcon(const ICategory& category) {
    auto manager = GameStartup::ResourcesManager();
    if (!manager) return nullptr;
    return manager->Get<ContentIconResource>(category)->GetFirst();
}

// The picture of the last level played, when the category shows pictures.
std::shared_ptr<engine::Sprite> PreviousLevelPicture(const Category& category) {
    // Index 0 counts as no level played yet, so such a category keeps its ordinary icon.
    if (category.HasNoImage() || category.previousLevel.index == 0 || category.previousLevel.noImage) return nullptr;
    auto manager = GameStartup::ResourcesManager();
    if (!manager) return nullptr;
    auto resource = manager->Get<LevelImagesResource>(category.previousLevel);
    // The four pictures are joined only when exactly four are there; with any other number the
    // first one stands for the level.
    if (category.previousLevel.gameType == GameMode::FourImages && resource->payload.size() == 4)
        return UiUtils::CombineFourPictures(resource->payload);
    return resource->GetFirst();
}

}  // namespace

void CategorySelection::Describe(engine::Fields& f) {
    f.Field("back", &CategorySelection::back);
    f.Field("defaultPicture", &CategorySelection::defaultPicture);
    f.Field("buttonsWrapper", &CategorySelection::buttonsWrapper);
    f.Field("title", &CategorySelection::title);
}
ENGINE_COMPONENT(CategorySelection);

void CategorySelection::Awake() {
    categorySelectorTemplate = engine::Prefab::Load(std::string("templates/") + kTemplate);
    // Without the template both button makers return early, so the list stays empty and this log
    // line is the only sign of it.
    if (!categorySelectorTemplate) engine::Log::Error(std::string("No template ") + kTemplate);
}

void CategorySelection::OnEnable() { pendingLoad_ = true; }

void CategorySelection::Update() {
    // The list loads once the content is there; each enabling loads it anew.
    if (!pendingLoad_) return;
    auto* gc = GameController::Instance();
    // Leaving with the flag still set makes the next frame try again.
    if (!gc || !gc->IsDataReady()) return;
    pendingLoad_ = false;
    LoadList();
}

// A tap on back at the root hides both objects, so they are switched on again here as well as in
// LoadList.
void CategorySelection::OnDisable() {
    if (back) back->gameObject()->SetActive(true);
    if (title) title->gameObject()->SetActive(true);
}

LevelDataListWrapper CategorySelection::LoadGame(const std::string& t1) { return QuestionQueueStore::LoadOrEmpty(t1); }

std::string CategorySelection::Region() const {
    auto* start = StartContr::instance.get();
    // The empty string stands for no chosen region, and InRegion then lets every key through.
    return start ? start->check_cat : std::string();
}

void CategorySelection::LoadList() {
    auto* gc = GameController::Instance();
    if (!gc) return;
    if (back) back->gameObject()->SetActive(true);
    if (title) title->gameObject()->SetActive(true);
    categorySelectors.clear();
    // The root list holds either groups or the categories themselves. Both start at level 0, so
    // Draw and Collect need not know which it is.
    if (gc->EnableSubcategories()) {
        for (const auto& group : gc->SubCategories()) categorySelectors.emplace_back(CopyCategory(group), 0);
    } else {
        for (const auto& category : gc->Categories()) categorySelectors.emplace_back(CopyCategory(category), 0);
    }
    Draw(0, categorySelectors);
}

std::vector<const CategorySelector*> CategorySelection::Collect(const std::vector<CategorySelector>& list, int depth,
                                                                const std::string& region) {
    // The pointers lead into the given list and its children, so they hold only while that list is
    // alive and unchanged; Draw uses them at once. The region test applies on each level, so a
    // group that fails it hides its members too.
    std::vector<const CategorySelector*> out;
    for (const auto& selector : list) {
        if (!selector.category || !InRegion(selector.category->Name(), region)) continue;
        if (selector.level == depth) {
            out.push_back(&selector);
        } else if (selector.level < depth) {
            // For depth 1 a root selector at level 0 is passed over and its children at level 1
            // are taken. A list that already starts at level 1 matches without this step.
            auto deeper = Collect(selector.childrenSelectors(), depth, region);
            out.insert(out.end(), deeper.begin(), deeper.end());
        }
    }
    return out;
}

void CategorySelection::Draw(int depth, const std::vector<CategorySelector>& list) {
    if (buttonsWrapper) {
        // The loop runs over a copy of the child list, so removing children cannot disturb the
        // iteration.
        for (engine::GameObject* child : std::vector<engine::GameObject*>(buttonsWrapper->children()))
            engine::GameObject::Destroy(child);
    }
    // Must come before the buttons are made, because their labels are looked up through
    // engine::Translation.
    LanguageController::SyncTranslationLanguage();
    if (depth == 0) MakeReviewButton();
    for (const CategorySelector* selector : Collect(list, depth, Region())) MakeButton(*selector);
    if (!back) return;
    // The back button outlives each drawing. Without this, the listener of the previous depth
    // would stay and one tap would run both.
    back->onClick.RemoveAllListeners();
    engine::OnClick(back.get(), this, [depth](CategorySelection& self) {
        PlaySound("blup");
        if (depth > 0) {
            if (auto* gc = GameController::Instance(); gc && self.title)
                self.title->SetText(gc->GetLocalizedValue(LocalizationItemType::select_category));
            // Collect finds the level above from the root: back from depth 1 draws level 0, and
            // back from depth 2 goes down to level 1.
            self.Draw(depth - 1, self.categorySelectors);
        } else {
            // There is nothing above the root, so listeners are told instead. Back and title then
            // stay hidden until LoadList or OnDisable shows them.
            OnRootLevelReached.Raise(true);
            if (self.back) self.back->gameObject()->SetActive(false);
            if (self.title) self.title->gameObject()->SetActive(false);
        }
    });
}

std::string CategorySelection::ModeIcon(const std::string& key) {
    switch (CategoryKey::Parse(key).mode) {
        case QuizMode::Flag: return "_categories/icon_mode_flag";
        case QuizMode::Country: return "_categories/icon_mode_country";
        case QuizMode::Capital: return "_categories/icon_mode_capital";
        case QuizMode::Letters: return "_categories/icon_mode_letters";
        case QuizMode::Map: return "_categories/icon_mode_map";
        case QuizMode::Unknown: break;
    }
    // An empty path tells MakeButton to ask for the category's content icon instead.
    return {};
}

void CategorySelection::MakeButton(const CategorySelector& selector) {
    if (!categorySelectorTemplate || !buttonsWrapper) return;
    engine::GameObject* button = categorySelectorTemplate->Instantiate(buttonsWrapper.get());
    if (!button) return;
    const ICategory& category = *selector.category;
    const std::string key = category.Name();
    // Null for anything that is not a Category, such as a group; those have no last level to show
    // a picture of.
    const auto* plain = dynamic_cast<const Category*>(&category);

    // The lower-cased name becomes the translation key, so a category named "Flags" is looked up
    // as "ui_flags".
    if (auto* name = TextAt(button, "Name/Text"))
        name->SetText(engine::Translation::Get("ui_" + ToLowerUtf8(category.LocalizedName())));
    if (engine::PlayerPrefs::GetInt("comp_" + key, 0) == 1)
        if (auto* star = ImageAt(button, "star")) {
            star->SetSprite(engine::Resources::Load<engine::Sprite>("_categories/star_on_light"));
            star->SetColor(engine::Color::White());  // the outline star is tinted grey
        }

    // Icon: the last rule that applies wins.
    std::shared_ptr<engine::Sprite> icon;
    const std::string modeIcon = ModeIcon(key);
    if (!modeIcon.empty())
        icon = engine::Resources::Load<engine::Sprite>(modeIcon);
    else
        icon = ContentIcon(category);
    // A picture of the last level replaces either icon found above; the default only fills the gap
    // when nothing was found.
    if (plain)
        if (auto picture = PreviousLevelPicture(*plain)) icon = picture;
    if (!icon) icon = defaultPicture;
    if (auto* image = ImageAt(button, "Icon/Image")) image->SetSprite(icon);

    auto* progressText = TextAt(button, "Bar/Progress/Text");
    if (category.IsUnlocked()) {
        LevelDataListWrapper queue = LoadGame(key);
        const int length = category.Length();
        // A finished category reads as finished: its run is gone, not back at 0.
        if (engine::PlayerPrefs::GetInt("comp_" + key, 0) == 1 && !QuestionQueueStore::Has(key))
            queue.CurrentLevelIndex = length;
        // With 10 levels, a finished category without a stored run reads 10/10. If it is being
        // played again its stored run counts, so it can read 3/10 and still have its star.
        if (progressText) progressText->SetText(std::to_string(queue.CurrentLevelIndex) + "/" + std::to_string(length));
        if (engine::GameObject* folder = button->Find("Bar/Progress/Text/Folder"))
            folder->SetActive(selector.HasChildren());
        // A length of 0 leaves the bar where it is, which also avoids dividing by zero.
        if (engine::GameObject* bar = button->Find("Bar/ProgressBar"))
            if (auto* rect = bar->rectTransform(); rect && length > 0) {
                // The bar shows the run's progress, the same figure as the text.
                const float done = std::clamp(static_cast<float>(queue.CurrentLevelIndex) / length, 0.f, 1.f);
                // The bar is moved, not stretched: with a width of 200 and 3 of 10 levels done, x
                // grows by 60. The shift is added to the template's own position, so it may be
                // applied only once per button.
                auto pos = rect->anchoredPosition();
                pos.x += rect->rect().width * done;
                rect->SetAnchoredPosition(pos);
            }
    } else {
        if (auto* gc = GameController::Instance(); gc && progressText)
            progressText->SetText(ToUpperUtf8(gc->GetLocalizedValue(LocalizationItemType::locked_text)));
        if (auto* picture = button->GetComponent<engine::Image>()) {
            auto c = picture->color();
            // Dims a locked button: an alpha of 1 becomes 0.6, and one below 0.4 stops at 0.
            c.a = std::max(0.f, c.a - 0.4f);
            picture->SetColor(c);
        }
    }

    if (auto* click = button->GetComponent<engine::Button>()) {
        const bool unlocked = category.IsUnlocked();
        const bool group = selector.HasChildren();
        const int depth = selector.level;
        // The handler runs long after this call, so it gets its own copy of the children and a
        // share in the category. It then does not depend on the selector, which LoadList may have
        // cleared.
        auto children = std::make_shared<std::vector<CategorySelector>>(selector.childrenSelectors());
        const std::string groupName = category.LocalizedName();
        std::shared_ptr<const ICategory> held = selector.category;
        engine::OnClick(click, this, [unlocked, group, depth, groupName, held, children](CategorySelection& self) {
            // The lock state is the one from when the button was drawn; a category unlocked later
            // opens only after the list is drawn again.
            if (!unlocked) {
                PlaySound("wrong");
                return;
            }
            if (group) {
                PlaySound("blup");
                self.Draw(depth + 1, *children);
                if (self.title) self.title->SetText(groupName);
                return;
            }
            // Only a Category can be played, so a tap on anything else without children does
            // nothing.
            if (auto* c = dynamic_cast<const Category*>(held.get())) OpenCategory(*c);
        });
    }
    button->SetActive(true);
}

void CategorySelection::MakeReviewButton() {
    if (!categorySelectorTemplate || !buttonsWrapper) return;
    engine::GameObject* button = categorySelectorTemplate->Instantiate(buttonsWrapper.get());
    if (!button) return;
    button->SetName("Review");
    const std::string region = Region();
    // Counted once per drawing, so the number shown changes only when the root list is drawn
    // again.
    const int due = ReviewEntry::DueCount(region);
    if (auto* name = TextAt(button, "Name/Text")) name->SetText(engine::Translation::Get("ui_review"));
    if (auto* image = ImageAt(button, "Icon/Image"))
        image->SetSprite(engine::Resources::Load<engine::Sprite>("_categories/icon_review"));
    // The row shares the category template, but a star and a progress bar mean nothing for a count
    // of due places.
    if (engine::GameObject* star = button->Find("star")) star->SetActive(false);
    if (engine::GameObject* bar = button->Find("Bar/ProgressBar")) bar->SetActive(false);
    if (auto* text = TextAt(button, "Bar/Progress/Text")) text->SetText(ReviewEntry::DueText(due));
    if (auto* click = button->GetComponent<engine::Button>()) {
        // The region is captured so that the tap opens the same one the count was made for.
        engine::OnClick(click, this, [region](CategorySelection&) {
            if (ReviewEntry::Open(region)) {
                PlaySound("blup");
            } else {
                PlaySound("wrong");
            }
        });
    }
    button->SetActive(true);
}

void CategorySelection::OpenCategory(const Category& category) {
    engine::PlayerPrefs::SetString("cat_name", category.folderName);
    if (auto* gc = GameController::Instance()) {
        // Both fields are set before the scene is loaded. A run planned earlier is dropped, or it
        // would still be set when this category starts.
        gc->CurrentCategory = category;
        gc->plannedRun.reset();
    }
    engine::SceneManager::LoadScene(1);
}

}  // namespace quiz
