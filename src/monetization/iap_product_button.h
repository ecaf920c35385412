#pragma once
// A shop button for one product: the store's price, title (without the app name
// the store adds in brackets) and description; a tap buys it. Non-interactable
// until the store offers the product; hidden once a non-consumable is owned.
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/services/store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace quiz {

class IAPProductButton : public engine::Component {
  public:
    std::string productId;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> descriptionText;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::Button> button;

    void Start() override;
    void UpdateButton();
    void OnProductPurchased(const std::string& id);

    // "Remove Ads (Quiz)" -> "Remove Ads": the last bracketed part goes when it
    // opens after the first character; "(x)" stays as it is.
    static std::string ShownTitle(const std::string& storeTitle);

    static void Describe(engine::Fields& f);

  private:
    void SetupButton(const engine::Product& product);

    engine::Event<>::Connection initialized_;
    engine::Event<const std::string&>::Connection purchased_;
};

}  // namespace quiz
