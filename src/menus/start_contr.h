#pragma once
// The menu's tab bar (home, settings, learn), its screens and the region choice
// that opens a region's category list.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace quiz {

class StartContr : public engine::Component {
public:
    engine::Ref<engine::Image> home_button;
    engine::Ref<engine::Image> settings_button;
    engine::Ref<engine::Image> learn_button;
    engine::Ref<engine::GameObject> HomeScreen;
    engine::Ref<engine::GameObject> SettingsScreen;
    engine::Ref<engine::GameObject> LearnScreen;
    engine::Ref<engine::GameObject> CategoryScreen;
    engine::Ref<engine::GameObject> Lang_Screen;
    engine::Ref<engine::GameObject> Info_Screen;
    engine::Ref<engine::Text> StartButtonText;
    engine::Color selt;
    engine::Color unselt;
    static inline engine::Ref<StartContr> instance;
    engine::Ref<engine::Text> home_text;
    engine::Ref<engine::Text> settings_text;
    engine::Ref<engine::Text> learn_text;
    std::string check_cat;
    engine::Ref<engine::GameObject> categories;
    std::string rejim;
    engine::Ref<engine::GameObject> TopBar_Categories;
    engine::Ref<engine::Text> TopBar_Categories_text;
    std::string tl;
    // The home screen's region buttons; a button named "Region_<key>" opens that
    // region's category list. The tab buttons are the parents of the tab icons.
    std::vector<engine::Ref<engine::Button>> regionButtons;
    engine::Ref<engine::Button> pairsButton;  // carries the PairsLoadLevel it starts
    engine::Ref<engine::Image> stats_button;
    engine::Ref<engine::Text> stats_text;
    engine::Ref<engine::GameObject> StatsScreen;
    engine::Ref<engine::Button> homeStatsButton;
    engine::Ref<engine::Button> dueBadgeButton;  // carries the DueBadge it opens

    static constexpr engine::Color kSelected{30 / 255.f, 109 / 255.f, 213 / 255.f, 1.f};
    static constexpr engine::Color kUnselected{91 / 255.f, 102 / 255.f, 120 / 255.f, 1.f};

    void Awake() override;
    void Start() override;

    void Test1(const std::string& index1);
    // 1 home, 2 settings, 3 learn, 4 statistics.
    void Change_Screen(int screen_index);

    // "na" -> "ui_north_america" and so on: the translation key of a region's title.
    static std::string RegionTitleKey(const std::string& region);

    static void Describe(engine::Fields& f);

private:
    // The list's title in the game's language, once the language is settled.
    engine::Routine ShowListTitle();
    engine::Routine LogLanguage();
    engine::Routine BackToQuestion();
};

}  // namespace quiz
