#pragma once
// The simulated store's purchase sheet (template "templates/Store/PurchaseSheet"):
// the product's title, description and price with Buy and Cancel, drawn over
// everything (ads included, as a system dialog is) on a canvas of its own,
// kept across scene loads until answered.
// Its words are terms of the current language. The back key cancels (the
// store takes it before the screens under the sheet do).
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace engine {

class StorePurchaseSheet : public Component {
  public:
    Ref<Text> headerText;
    Ref<Text> titleText;
    Ref<Text> descriptionText;
    Ref<Text> priceText;
    Ref<Text> noticeText;
    Ref<Text> buyLabel;
    Ref<Text> cancelLabel;
    Ref<Button> buyButton;
    Ref<Button> cancelButton;

    // The store's title without the app's name in brackets after it.
    static std::string ProductName(const std::string& storeTitle);
    // `autoBuyAfter`: the sheet presses Buy itself after that many seconds.
    void Show(const std::string& title, const std::string& description, const std::string& price,
              std::optional<float> autoBuyAfter);
    // A second purchase was asked for while this one is open.
    void ShowBusyNotice();

    void Awake() override;
    void Update() override;

    static void Describe(Fields& f);

  private:
    std::optional<float> autoBuyLeft_;
};

}  // namespace engine
