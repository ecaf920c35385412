#pragma once
// The game's own short privacy text, the full policy (only when the settings
// name a real address), the ad question, and "my data": what the game keeps on
// this device and where, with a delete-all that asks first.
#include <string>

#include "core/localization_item_type.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "popups/i_generic_popup.h"

namespace quiz {

class PrivacyPopup : public engine::Component, public IGenericPopup {
public:
    engine::Ref<engine::Button> policy;
    engine::Ref<engine::Button> myData;
    engine::Ref<engine::Button> ads;
    // The "my data" panel, its delete button and the confirmation row.
    engine::Ref<engine::GameObject> dataPanel;
    engine::Ref<engine::Button> deleteAll;
    engine::Ref<engine::GameObject> confirmRow;
    engine::Ref<engine::Button> confirmDelete;
    engine::Ref<engine::Button> cancelDelete;
    void OnOpen() override;
    void OnClose() override {}
    LocalizationItemType title() const { return LocalizationItemType::privacy; }
    void ShowMyData();
    // "My data" with the delete question already asked.
    void AskToDeleteAll();
    // The plain-words description of what is stored, with the file locations.
    static std::string StoredDataText();
    void OnURLReceived(const std::string& url);
    void OnFailure(const std::string& reason);

    static void Describe(engine::Fields& f);

private:
    engine::Ref<engine::GameObject> loadingCircleInstantiated;
    void RemoveLoadingCircle();
    engine::Routine ScrollToData(engine::Ref<engine::GameObject> target);
};

}  // namespace quiz
