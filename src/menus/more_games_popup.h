#pragma once
// Other games of ours from the settings' list: picture, name, description (its
// area hidden when empty) and, when the entry has a real address, a link.
#include <string>

#include "core/localization_item_type.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "popups/i_generic_popup.h"

namespace quiz {

class MoreGamesPopup : public engine::Component, public IGenericPopup {
public:
    // The row template; deactivated, copies of it are the rows.
    engine::Ref<engine::GameObject> button;
    void OnOpen() override;
    void OnClose() override {}
    LocalizationItemType title() const { return LocalizationItemType::more_games; }
    void Awake() override;
    static void Describe(engine::Fields& f);
};

}  // namespace quiz
