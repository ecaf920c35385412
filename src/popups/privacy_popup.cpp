/*
 * Runs a popup that offers buttons only where there is something behind them, shows what is
 * stored, and deletes it after a second confirmation. OnOpen puts the panel and the confirmation
 * row back to hidden, decides which buttons to show and wires every click. ShowMyData toggles the
 * panel; AskToDeleteAll builds on it and swaps the delete button for the question. Both hand over
 * to ScrollToData, which waits a frame so that it measures the new layout.
 */
#include "popups/privacy_popup.h"

#include <algorithm>

#include "core/game_controller.h"
#include "core/progress_reset.h"
#include "core/save_manager.h"
#include "engine/core/application.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/storage/files.h"
#include "engine/ui/scroll_rect.h"
#include "popups/gdpr_ads_popup.h"
#include "popups/generic_popup_controller.h"
#include "popups/popup_text.h"

namespace quiz {

void PrivacyPopup::Describe(engine::Fields& f) {
    f.Field("policy", &PrivacyPopup::policy);
    f.Field("myData", &PrivacyPopup::myData);
    f.Field("ads", &PrivacyPopup::ads);
    f.Field("dataPanel", &PrivacyPopup::dataPanel);
    f.Field("deleteAll", &PrivacyPopup::deleteAll);
    f.Field("confirmRow", &PrivacyPopup::confirmRow);
    f.Field("confirmDelete", &PrivacyPopup::confirmDelete);
    f.Field("cancelDelete", &PrivacyPopup::cancelDelete);
}
ENGINE_COMPONENT(PrivacyPopup);

namespace {

// Empty when there is no controller, the settings are not ready or the link is a placeholder;
// OnOpen hides the policy button on an empty result.
std::string PolicyAddress() {
    GameController* gc = GameController::Instance();
    if (!gc || !gc->IsSettingsReady()) return {};
    return popup_text::IsRealAddress(gc->PolicyLink()) ? gc->PolicyLink() : std::string();
}

}  // namespace

std::string PrivacyPopup::StoredDataText() {
    GameController* gc = GameController::Instance();
    // Without a controller, or while its path is empty, the text names the default save location,
    // so the player still sees a full path.
    const std::string saves = gc && !gc->Path().empty() ? gc->Path() : SaveManager::DefaultPath();
    using popup_text::Term;
    return Term("ui_pop_data_intro") + "\n\n" + Term("ui_pop_data_prefs") + "\n" + engine::DataFolder::Combine("prefs.db") +
           "\n\n" + Term("ui_pop_data_progress") + "\n" + Term("ui_pop_data_coins") + "\n" + saves;
}

void PrivacyPopup::OnOpen() {
    popup_text::SetFrameTitle(popup_text::Term("ui_pop_privacy_title"));
    popup_text::Show(dataPanel.get(), false);
    popup_text::Show(confirmRow.get(), false);
    const std::string address = PolicyAddress();
    popup_text::Show(policy.get(), !address.empty());
    GameController* gc = GameController::Instance();
    // The readiness test comes before AnyAds, so that question is put only to loaded settings.
    popup_text::Show(ads.get(), gc && gc->IsSettingsReady() && gc->AnyAds());

    // The address is captured by value: a click opens exactly the one that was checked when the
    // popup opened.
    engine::OnClick(policy.get(), this, [address](PrivacyPopup&) {
        popup_text::PlaySound("menus");
        engine::Application::OpenURL(address);
    });
    engine::OnClick(ads.get(), this, [](PrivacyPopup&) {
        popup_text::PlaySound("menus");
        if (auto* popups = GenericPopupController::Current())
            if (auto* page = popups->OpenNextPage<GdprAdsPopup>()) page->closeOnClick = false;
    });
    engine::OnClick(myData.get(), this, [](PrivacyPopup& p) {
        popup_text::PlaySound("menus");
        p.ShowMyData();
    });
    // This button only brings up the question; confirmDelete alone goes on to ProgressReset.
    engine::OnClick(deleteAll.get(), this, [](PrivacyPopup& p) {
        popup_text::PlaySound("menus");
        p.AskToDeleteAll();
    });
    engine::OnClick(cancelDelete.get(), this, [](PrivacyPopup& p) {
        popup_text::Show(p.confirmRow.get(), false);
        popup_text::Show(p.deleteAll.get(), true);
    });
    engine::OnClick(confirmDelete.get(), this, [](PrivacyPopup&) {
        popup_text::PlaySound("delete");
        if (auto* popups = GenericPopupController::Current()) popups->Close();
        ProgressReset::ResetScene();
    });
}

// Works as a toggle: a second call hides the panel again. Each call also withdraws a pending
// delete question, so the panel never reopens with it showing.
void PrivacyPopup::ShowMyData() {
    // What is stored is known here; nothing has to be fetched, so no loading circle.
    RemoveLoadingCircle();
    if (!dataPanel) return;
    popup_text::SetText(dataPanel.get(), "Text", StoredDataText());
    popup_text::Show(confirmRow.get(), false);
    popup_text::Show(deleteAll.get(), true);
    const bool shown = !dataPanel->activeSelf();
    dataPanel->SetActive(shown);
    // The panel has just appeared or gone, so the container must be fitted again to its new
    // content.
    if (auto* popups = GenericPopupController::Current(); popups && popups->container) popups->container->FitToContent();
    if (shown) StartRoutine(ScrollToData(dataPanel));
}

engine::Routine PrivacyPopup::ScrollToData(engine::Ref<engine::GameObject> target) {
    // The panel opens below the buttons: once it is laid out, scroll so that its
    // first line sits at the top of the view (as far as the list goes), never
    // past it under the frame's title.
    co_await engine::NextFrame{};
    // Everything is looked up after the wait, because the popup or the target may have gone during
    // that frame.
    auto* popups = GenericPopupController::Current();
    if (!target || !popups || !popups->container || !popups->container->scrollView) co_return;
    auto* scroll = popups->container->scrollView->GetComponent<engine::ScrollRect>();
    if (!scroll || !scroll->content() || !target->rectTransform()) co_return;
    const engine::Rect content = scroll->content()->WorldRect();
    const engine::Rect view = scroll->viewport()->WorldRect();
    // The distance the list can travel; when the content fits the view there is nothing to scroll,
    // and the division below would have no valid divisor.
    const float range = content.height - view.height;
    if (range <= 0) co_return;
    // Distance from the content's top edge down to the target's. With content 1000 high, a view of
    // 400 and a target starting 300 down, range is 600 and the position becomes 1 - 300/600 = 0.5.
    // A target 800 down is clamped to 0, the end of the list.
    const float below = content.y + content.height - (target->rectTransform()->WorldRect().y +
                                                      target->rectTransform()->WorldRect().height);
    scroll->SetVerticalNormalizedPosition(1.f - std::clamp(below / range, 0.f, 1.f));
}

void PrivacyPopup::AskToDeleteAll() {
    // Opening the panel must come first: ShowMyData hides the confirmation row and shows the
    // delete button, which would undo the two lines below. A panel already open is left alone, as
    // the call would close it.
    if (dataPanel && !dataPanel->activeSelf()) ShowMyData();
    popup_text::Show(confirmRow.get(), true);
    popup_text::Show(deleteAll.get(), false);
    StartRoutine(ScrollToData(confirmRow));
}

void PrivacyPopup::RemoveLoadingCircle() {
    if (loadingCircleInstantiated) engine::GameObject::Destroy(loadingCircleInstantiated.get());
    // Clearing the reference makes repeated calls harmless, so each path that ends the wait can
    // call this without asking whether a circle exists.
    loadingCircleInstantiated.reset();
}

// A received address passes the same test as the one from the settings; a placeholder only removes
// the circle.
void PrivacyPopup::OnURLReceived(const std::string& url) {
    RemoveLoadingCircle();
    if (popup_text::IsRealAddress(url)) engine::Application::OpenURL(url);
}

void PrivacyPopup::OnFailure(const std::string& reason) {
    RemoveLoadingCircle();
    engine::Log::Warning("Failed to get data privacy page URL: " + reason);
}

}  // namespace quiz
