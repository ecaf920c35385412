#pragma once
// The quiz's side of the pause menu: the game's one pause window (template
// "templates/GamePopups/MenuPopup", whose PauseMenu keeps the look and the sound
// switches) is nested inactive into the game scene with this component beside
// it, which wires the quiz's rows. Paths from its root "MenuPopup":
//   Panel/Buttons/BackToGame, BackToMainMenu, Music, Sounds, Settings, Debug, Exit
//   MenuMan   the character, hidden with disableCharacters
// It pauses the level while shown; the back key hides it.
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"

namespace quiz {

class MenuPopup : public engine::Component {
public:
    engine::Ref<engine::Button> debug;
    engine::Ref<engine::Button> settings;
    engine::Ref<engine::Button> backToGame;
    engine::Ref<engine::Button> backToMainMenu;
    engine::Ref<engine::Button> exit;

    // Once, at the first frame after the first showing.
    void Initialize();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void Describe(engine::Fields& f);
};

}  // namespace quiz
