/*
 * Keeps two panels, the region list and the kinds of pairs, and shows one at a time. The stored
 * region preference links them: choosing a region saves it and opens the kinds, stepping back from
 * the kinds deletes it, and whether it exists decides which panel Start opens. Each change of
 * panel also moves the UI focus to the first usable control of the new one, if it has any. Update
 * looks for the cancel key first and leaves the other keys to the panel in view.
 */
#include "pairs/pairs_menu.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/scene_manager.h"
#include "engine/services/translation.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/event_system.h"
#include "engine/core/log.h"
#include "pairs/pairs_content.h"
#include "pairs/pairs_focus.h"
#include "pairs/pairs_load_level.h"

namespace quiz {

void PairsMenu::Describe(engine::Fields& f) {
    f.Field("regionPanel", &PairsMenu::regionPanel);
    f.Field("kindPanel", &PairsMenu::kindPanel);
    f.Field("regionTitle", &PairsMenu::regionTitle);
    f.Field("flagsBest", &PairsMenu::flagsBest);
    f.Field("capitalsBest", &PairsMenu::capitalsBest);
    f.Field("flagsScene", &PairsMenu::flagsScene);
    f.Field("capitalsScene", &PairsMenu::capitalsScene);
    f.Field("homeScene", &PairsMenu::homeScene);
    f.Field("flagsHintTerm", &PairsMenu::flagsHintTerm);
    f.Field("capitalsHintTerm", &PairsMenu::capitalsHintTerm);
    f.Field("backButton", &PairsMenu::backButton);
    f.Field("regionButtons", &PairsMenu::regionButtons);
    f.Field("kindButtons", &PairsMenu::kindButtons);
}
ENGINE_COMPONENT(PairsMenu);

// Three keys have terms of their own; the rest are built from the prefix, so a key "asia" would
// give "ui_asia". A new region therefore needs a matching "ui_" term or a line here.
std::string PairsMenu::RegionTerm(const std::string& region) {
    if (region == "all") return "pairs_all";
    if (region == "na") return "ui_north_america";
    if (region == "sa") return "ui_south_america";
    return "ui_" + region;
}

void PairsMenu::Awake() {
    engine::OnClick(backButton.get(), this, [](PairsMenu& m) { m.Back(); });
    engine::OnClickByName(regionButtons, "Region_", this,
                          [](PairsMenu& m, const std::string& region) { m.ChooseRegion(region); });
    // The PairsLoadLevel is looked up here once, so it must be on the button before this Awake
    // runs. Empty slots are skipped.
    for (const auto& button : kindButtons)
        if (button)
            engine::OnClick(button.get(), button->GetComponent<PairsLoadLevel>(),
                            [](PairsLoadLevel& l) { l.LoadLevel(); });
}

void PairsMenu::Start() {
    // Coming back from a game opens the kinds of the region played.
    if (engine::PlayerPrefs::HasKey(pairs_content::kRegionPref))
        ShowKinds();
    else
        ShowRegions();
}

void PairsMenu::ChooseRegion(const std::string& region) {
    engine::PlayerPrefs::SetString(pairs_content::kRegionPref, region);
    ShowKinds();
}

void PairsMenu::Back() {
    if (kindPanel && kindPanel->activeSelf()) {
        // If the key stayed, the next Start would open the kinds again instead of the region list.
        engine::PlayerPrefs::DeleteKey(pairs_content::kRegionPref);
        ShowRegions();
        return;
    }
    engine::SceneManager::LoadScene(homeScene);
}

void PairsMenu::ShowRegions() {
    if (kindPanel) kindPanel->SetActive(false);
    if (regionPanel) regionPanel->SetActive(true);
    if (auto* first = pairs_focus::FirstUsable(regionPanel.get()))
        engine::EventSystem::SetSelectedGameObject(first);
}

void PairsMenu::ShowKinds() {
    if (regionPanel) regionPanel->SetActive(false);
    if (kindPanel) kindPanel->SetActive(true);
    const std::string region = pairs_content::ChosenRegion();
    if (regionTitle) regionTitle->SetText(engine::Translation::Get(RegionTerm(region)));
    const std::string best =
        engine::Translation::Has("pairs_best") ? engine::Translation::Get("pairs_best") : "Best";
    auto show = [&best](const engine::Ref<engine::Text>& t, const std::string& scene,
                        const std::string& hint) {
        if (!t) return;
        // The score's key is the scene name with "HighScore" added, so "_PairsFlags" reads
        // "_PairsFlagsHighScore". Changing a scene field also changes which score is shown.
        const float v = engine::PlayerPrefs::GetFloat(scene + "HighScore", 0.f);
        // Zero or less counts as no score yet. A fraction is rounded up, so 12.2 shows as 13.
        if (v > 0)
            t->SetText(best + " " + std::to_string(static_cast<long long>(std::ceil(v))));
        else
            t->SetText(engine::Translation::Has(hint) ? engine::Translation::Get(hint) : "");
    };
    show(flagsBest, flagsScene, flagsHintTerm);
    show(capitalsBest, capitalsScene, capitalsHintTerm);
    if (auto* first = pairs_focus::FirstUsable(kindPanel.get()))
        engine::EventSystem::SetSelectedGameObject(first);
}

engine::GameObject* PairsMenu::ActivePanel() const {
    // The region panel is the fallback, so the result is null when that slot is empty too.
    if (kindPanel && kindPanel->activeInHierarchy()) return kindPanel.get();
    return regionPanel.get();
}

void PairsMenu::Update() {
    if (pairs_focus::ButtonDown("Cancel")) {
        Back();
        // Stop here, or the same frame would also run key handling on the panel Back has just
        // opened.
        return;
    }
    pairs_focus::HandleKeys(ActivePanel());
}

}  // namespace quiz
