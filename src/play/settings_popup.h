#pragma once
// The in-game settings: music and sounds switches that always show their
// current state, and the language and privacy pages where they apply.
#include <string>

#include "core/localization_item_type.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "popups/i_generic_popup.h"

namespace quiz {

class SettingsPopup : public engine::Component, public IGenericPopup {
public:
    engine::Ref<engine::Button> language;
    engine::Ref<engine::Button> gdpr;
    engine::Ref<engine::Button> googleplay;
    engine::Ref<engine::Button> music;
    engine::Ref<engine::Button> sounds;
    engine::Event<> OnSoundsChange;
    void OnOpen() override;
    void OnClose() override {}
    LocalizationItemType title() const { return LocalizationItemType::settings; }
    // Both switches' looks from the current state.
    void RefreshSwitches();

    static void Describe(engine::Fields& f);

private:
    engine::Color musicOnColor_{1, 1, 1, 1};
    engine::Color soundsOnColor_{1, 1, 1, 1};
};

}  // namespace quiz
