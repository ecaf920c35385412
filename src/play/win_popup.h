#pragma once
// The full win popup (template "templates/GamePopups/WinPopup", nested inactive into
// the game scene; shown by the level screen after a right answer). Paths from its
// root "WinPopup" (which carries WinPopup and the Animator with winPopup1/winPopup2):
//   Main                          `mainTransform`
//   Main/WinCanvas                `wincanvas` (card behind the picture, has an Image)
//   Main/WinCanvas/Image          `image` (the question picture)
//   Main/NoImageBack              `noImageBack`, shown for picture-less levels
//   Main/Answer, Main/Cost        `answer`, `cost`
//   Main/Continue                 `continueButton` (next question)
//   Main/Actions/Multiply, Main/Actions/DescriptionButton
//   Main/Description              `descriptionPopup` with its child "Text"
//   Fireworks                     `fireworksCanvas`
//   WinMan                        the character; its Image shows `loseman` when the
//                                 question earned nothing
// The coin counter (tag "coinText") is drawn above the popup through the Canvas
// on its parent.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "engine/gfx/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace quiz {

class WinPopup : public engine::Component {
public:
    engine::Ref<engine::Image> image;
    std::shared_ptr<engine::Sprite> loseman;
    std::shared_ptr<engine::Sprite> scaledCanvas;
    engine::Ref<engine::Button> continueButton;
    engine::Ref<engine::Button> multiplyCoins;
    engine::Ref<engine::Button> descriptionButton;
    engine::Ref<engine::Text> answer;
    engine::Ref<engine::Text> cost;
    engine::Ref<engine::GameObject> mainTransform;
    engine::Ref<engine::GameObject> wincanvas;
    engine::Ref<engine::GameObject> descriptionPopup;
    engine::Ref<engine::GameObject> noImageBack;
    engine::Ref<engine::GameObject> fireworksCanvas;
    std::string firework;  // template path of one burst

    // Once, at the first frame after the first showing.
    void Initialize();

    void Start() override;

    static void Describe(engine::Fields& f);

private:
    void ShowAnswerAndCoins();
    void WireButtons();
    void LaunchFireworks();
};

}  // namespace quiz
