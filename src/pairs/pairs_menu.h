#pragma once
// The pairs game's own menu: first a region, then the kind of pairs. The back
// key steps back, from the region list to the quiz's home screen.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace quiz {

class PairsMenu : public engine::Component {
  public:
    engine::Ref<engine::GameObject> regionPanel;
    engine::Ref<engine::GameObject> kindPanel;
    engine::Ref<engine::Text> regionTitle;  // the chosen region, above the kinds
    // Under each kind its best score (read from the game scene's key), or what
    // the kind is about while there is none.
    engine::Ref<engine::Text> flagsBest;
    engine::Ref<engine::Text> capitalsBest;
    std::string flagsScene = "_PairsFlags";
    std::string capitalsScene = "_PairsCapitals";
    std::string homeScene = "_MenuScene";
    std::string flagsHintTerm = "pairs_flags_hint";
    std::string capitalsHintTerm = "pairs_capitals_hint";
    engine::Ref<engine::Button> backButton;
    // A button named "Region_<key>" chooses that region; a kind button carries
    // the PairsLoadLevel that opens its game.
    std::vector<engine::Ref<engine::Button>> regionButtons;
    std::vector<engine::Ref<engine::Button>> kindButtons;

    void Awake() override;
    void Start() override;
    void Update() override;

    void ChooseRegion(const std::string& region);
    void Back();

    // The term naming a region on the buttons.
    static std::string RegionTerm(const std::string& region);

    static void Describe(engine::Fields& f);

  private:
    void ShowRegions();
    void ShowKinds();
    engine::GameObject* ActivePanel() const;
};

}  // namespace quiz
