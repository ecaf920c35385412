/*
 * Fills the purchase sheet's texts and passes its answer to Store, holding no purchase state
 * itself beyond a countdown. Show sets the words and arms or clears that countdown; a button
 * click, or Update once the time runs out, then calls Store's static answer functions.
 */
#include "engine/services/store_sheet.h"

#include "engine/core/application.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/services/store.h"
#include "engine/services/translation.h"

namespace engine {

void StorePurchaseSheet::Describe(Fields& f) {
    f.Field("headerText", &StorePurchaseSheet::headerText);
    f.Field("titleText", &StorePurchaseSheet::titleText);
    f.Field("descriptionText", &StorePurchaseSheet::descriptionText);
    f.Field("priceText", &StorePurchaseSheet::priceText);
    f.Field("noticeText", &StorePurchaseSheet::noticeText);
    f.Field("buyLabel", &StorePurchaseSheet::buyLabel);
    f.Field("cancelLabel", &StorePurchaseSheet::cancelLabel);
    f.Field("buyButton", &StorePurchaseSheet::buyButton);
    f.Field("cancelButton", &StorePurchaseSheet::cancelButton);
}

void StorePurchaseSheet::Awake() {
    OnClick(buyButton.get(), this, [](StorePurchaseSheet&) { Store::AnswerBuy(); });
    OnClick(cancelButton.get(), this, [](StorePurchaseSheet&) { Store::AnswerCancel(); });
}

std::string StorePurchaseSheet::ProductName(const std::string& storeTitle) {
    // Store titles carry the app's name in brackets; over the app itself that
    // says nothing, so the sheet names the product only.
    const std::string suffix = " (" + Application::Identity().title + ")";
    // The size test comes first because the subtraction below is unsigned and would wrap on a
    // shorter title. A title equal to the suffix stays whole, so the sheet never loses its name.
    if (Application::Identity().title.empty() || storeTitle.size() <= suffix.size() ||
        storeTitle.compare(storeTitle.size() - suffix.size(), suffix.size(), suffix) != 0)
        return storeTitle;
    // With the app titled "Farm", "Coins (Farm)" has 12 characters and the suffix 7, which leaves
    // "Coins".
    return storeTitle.substr(0, storeTitle.size() - suffix.size());
}

void StorePurchaseSheet::Show(const std::string& title, const std::string& description,
                              const std::string& price, std::optional<float> autoBuyAfter) {
    if (headerText) headerText->SetText(Translation::Get("store_sheet_header"));
    if (titleText) titleText->SetText(ProductName(title));
    if (descriptionText) descriptionText->SetText(description);
    if (priceText) priceText->SetText(price);
    if (buyLabel) buyLabel->SetText(Translation::Get("store_sheet_buy"));
    if (cancelLabel) cancelLabel->SetText(Translation::Get("store_sheet_cancel"));
    // Clears a busy notice left from an earlier ShowBusyNotice.
    if (noticeText) noticeText->gameObject()->SetActive(false);
    // An empty value also drops a countdown from an earlier Show.
    autoBuyLeft_ = autoBuyAfter;
}

void StorePurchaseSheet::ShowBusyNotice() {
    if (!noticeText) return;
    noticeText->SetText(Translation::Get("store_sheet_busy"));
    noticeText->gameObject()->SetActive(true);
}

void StorePurchaseSheet::Update() {
    // No countdown: the sheet waits for a button.
    if (!autoBuyLeft_) return;
    *autoBuyLeft_ -= Time::unscaledDeltaTime();
    if (*autoBuyLeft_ <= 0) {
        // Reset before the call, so the countdown answers only once.
        autoBuyLeft_.reset();
        Store::AnswerBuy();
    }
}

}  // namespace engine

ENGINE_COMPONENT(engine::StorePurchaseSheet);
