#pragma once
// The category list of the chosen region: one button per category with its
// icon, name, star and progress. Tapping an unlocked category opens the game
// scene on it; groups open their members, and the back button climbs up.
#include <memory>
#include <string>
#include <vector>

#include "content/level_data.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/gfx/sprite.h"
#include "menus/category_selector.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace quiz {

class CategorySelection : public engine::Component {
public:
    static constexpr const char* kTemplate = "CategoryButton";

    std::shared_ptr<engine::Prefab> categorySelectorTemplate;
    std::vector<CategorySelector> categorySelectors;
    engine::Ref<engine::Button> back;
    std::shared_ptr<engine::Sprite> defaultPicture;
    engine::Ref<engine::GameObject> buttonsWrapper;
    engine::Ref<engine::Text> title;

    static inline engine::Event<bool> OnRootLevelReached;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static LevelDataListWrapper LoadGame(const std::string& t1);

    static bool InRegion(const std::string& key, const std::string& region);
    // Which selectors level `depth` shows for `region`, in list order.
    static std::vector<const CategorySelector*> Collect(const std::vector<CategorySelector>& list, int depth,
                                                        const std::string& region);
    void Draw(int depth, const std::vector<CategorySelector>& list);
    // Records `category` as the one in play and opens the game scene on it.
    static void OpenCategory(const Category& category);
    // The mode icon a category key asks for; empty for none.
    static std::string ModeIcon(const std::string& key);

    static void Describe(engine::Fields& f);

private:
    void LoadList();
    void MakeButton(const CategorySelector& selector);
    // The list's first row: the region's due places, played as one run.
    void MakeReviewButton();
    std::string Region() const;
    bool pendingLoad_ = false;
};

}  // namespace quiz
