#pragma once
// The back key (Escape) on the menu screens, as on a phone: a popup closes
// (the popup framework takes the key first), a settings sub-screen goes back to
// the settings, the category list goes back a level (to the home screen from its
// top), the settings and learn tabs go home, and the home screen asks whether to
// quit. In the menu scene it sits on "MenuCanvas".
#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace quiz {

class MenuBackKey : public engine::Component {
public:
    void Update() override;
    static void Describe(engine::Fields&) {}

private:
    void Back();
};

}  // namespace quiz
