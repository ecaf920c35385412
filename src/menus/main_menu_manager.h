#pragma once
// The home screen's main buttons (play, about, exit, sounds, more games, debug)
// and the popups due when the menu opens (consent, language choice).
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"

namespace quiz {

class MainMenuManager : public engine::Component {
public:
    engine::Ref<engine::GameObject> mainTransform;
    engine::Ref<engine::GameObject> categories;
    engine::Ref<engine::GameObject> buttons;
    engine::Ref<engine::GameObject> languagePopup;
    engine::Ref<engine::Button> play;
    engine::Ref<engine::Button> about;
    engine::Ref<engine::Button> exit;
    engine::Ref<engine::Button> back;
    engine::Ref<engine::Button> sounds;
    engine::Ref<engine::Button> debug;
    engine::Ref<engine::Button> moregames;

    void Awake() override;
    void OnDestroy() override;

    static void Describe(engine::Fields& f);

private:
    engine::Routine Init();
    // A category named on the command line (--category KEY) opens once the menu
    // is ready, so scripts and screenshots can start straight in a question.
    void OpenCommandLineCategory();
    engine::Event<bool>::Id rootListener_ = 0;
};

}  // namespace quiz
