#pragma once
// The hints window of the game scene (template "templates/GamePopups/HintsPopup",
// nested inactive into the scene). Object paths inside the template, from its root
// "HintsPopup" (the object that carries HintPopup):
//   Panel/Buttons/Hint1, Hint2, Hint3   buttons[0..2]; each has "Image/cost" (price
//                                        text) and "Icon", "Label"
//   Panel/Category/Text                 `category` (its parent "Panel/Category" is
//                                        shown only with the category path)
//   Panel/Share                          `share`
//   Panel/Offers/Monetization            `monetization` (opens the shop panel)
//   Panel/Offers/item_2_video_store      `watchAd`, "Free coins" (a rewarded video; the
//                                        row shows while the game has ads)
//   Panel/Close                          hides the window
//   HintMan                              the character, hidden with disableCharacters
// The level screen subscribes AddButtonsListeneres and the level state
// ProvideHintsCost to the session's OnHintPopupClicked before the window first
// opens; the window's restart flag is the session's question.needRestart.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace quiz {

class HintPopup : public engine::Component {
public:
    std::vector<engine::Ref<engine::Button>> buttons;
    engine::Ref<engine::Button> share;
    engine::Ref<engine::Button> monetization;
    engine::Ref<engine::Button> watchAd;
    engine::Ref<engine::Text> category;

    // Buttons 0, 1 and 2 dimmed and not interactable.
    void AllDisable();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    engine::Button* Button(int index) const;

    static void Describe(engine::Fields& f);

private:
    void FitPanel();

    bool layoutKnown_ = false;
    float designedHeight_ = 0;
    float designedRowsTop_ = 0;
    float designedManY_ = 0;
};

}  // namespace quiz
