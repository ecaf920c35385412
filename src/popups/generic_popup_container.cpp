/*
 * Lays out the popup frame and grows its scroll area with the page inside, up to a fixed height.
 * Awake caches the parts and makes the frame transparent; each Update measures the page, applies
 * the height limit and, the first time, makes the frame visible. Show and Hide drive the animator
 * through triggers, and Show also resets the height so that the next page is measured afresh. The
 * layout group's control over child height is the state Update and AnimateOpen share.
 */
#include "popups/generic_popup_container.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace quiz {

ENGINE_COMPONENT(GenericPopupContainer);

void GenericPopupContainer::Describe(engine::Fields& f) {
    f.Field("wrapper", &GenericPopupContainer::wrapper);
    f.Field("content", &GenericPopupContainer::content);
    f.Field("scrollView", &GenericPopupContainer::scrollView);
    f.Field("border", &GenericPopupContainer::border);
    f.Field("title", &GenericPopupContainer::title);
    f.Field("contentText", &GenericPopupContainer::contentText);
    f.Field("closeButton", &GenericPopupContainer::closeButton);
    f.Field("backButton", &GenericPopupContainer::backButton);
}

void GenericPopupContainer::Awake() {
    animator_ = GetComponent<engine::Animator>();
    animationComp_ = GetComponent<engine::Animation>();
    if (wrapper) {
        fitter_ = wrapper->GetComponent<engine::ContentSizeFitter>();
        rect_ = wrapper->rectTransform();
        canvasGroup_ = wrapper->GetComponent<engine::CanvasGroup>();
    }
    if (scrollView) {
        scrollRect_ = scrollView->GetComponent<engine::ScrollRect>();
        scrollViewGroup_ = scrollView->GetComponent<engine::VerticalLayoutGroup>();
    }
    // Viewport() goes through scrollRect_, so this has to follow the scroll view lookup above.
    if (auto* viewport = Viewport()) viewportElement_ = viewport->gameObject()->GetComponent<engine::LayoutElement>();
    // Invisible until its first frame has laid it out.
    if (canvasGroup_) canvasGroup_->SetAlpha(0);
}

engine::RectTransform* GenericPopupContainer::Viewport() const {
    return scrollRect_ ? scrollRect_->viewport() : nullptr;
}

void GenericPopupContainer::Update() {
    FitToContent();
    if (auto* viewport = Viewport(); viewport && scrollViewGroup_) {
        // A page 1500 high first gets a 1500 viewport, which is cut to 1300 with the group's
        // control switched off so the next layout cannot stretch it again. The comparison includes
        // equality because the clamped viewport measures exactly 1300 on the next frame; otherwise
        // control would flip back on and the height would jump between frames.
        if (viewport->size().y >= kMaxViewportHeight) {
            scrollViewGroup_->SetChildControlHeight(false);
            viewport->SetSizeWithCurrentAnchors(1, kMaxViewportHeight);
            if (rect_) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect_);
        } else if (!scrollViewGroup_->childControlHeight()) {
            scrollViewGroup_->SetChildControlHeight(true);
        }
    }
    if (!isActivated_) {
        if (canvasGroup_) canvasGroup_->SetAlpha(1);
        isActivated_ = true;
    }
}

void GenericPopupContainer::FitToContent() {
    engine::RectTransform* page = scrollRect_ ? scrollRect_->content() : nullptr;
    if (!viewportElement_ || !page || !rect_) return;
    // The viewport asks for its content's height; the layout group grants it
    // while it controls the height. Settled at once, so the frame does not
    // change size (and move its buttons) over the next frames.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(page);
    // The page was rebuilt first so this height is current; the frame is rebuilt afterwards so it
    // takes the new value in the same call.
    viewportElement_->SetPreferredHeight(page->size().y);
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect_);
}

void GenericPopupContainer::SetTitle(const std::string& text) {
    if (!title) return;
    // An empty text switches the label off, and Title() reports a disabled label as empty, so a
    // saved title can be put back unchanged.
    title->SetEnabled(!text.empty());
    title->SetText(text);
}

std::string GenericPopupContainer::Title() const { return title && title->enabled() ? title->text() : std::string(); }

engine::GameObject* GenericPopupContainer::SetContent(const engine::Prefab& popupTemplate) {
    engine::GameObject* parent = content ? content.get() : gameObject();
    return popupTemplate.Instantiate(parent);
}

void GenericPopupContainer::Hide() {
    if (animator_) animator_->SetTrigger("hide");
}

void GenericPopupContainer::Show() { StartRoutine(AnimateOpen()); }

void GenericPopupContainer::SetColor(ThemeColorEnum /*color*/) {}

engine::Routine GenericPopupContainer::AnimateOpen() {
    if (auto* viewport = Viewport()) viewport->SetSizeWithCurrentAnchors(1, kOpenViewportHeight);
    // Starting from 699, under the 1300 limit, with the group in control again, lets Update size
    // the new page by its own content even if the last one was clamped.
    if (scrollViewGroup_) scrollViewGroup_->SetChildControlHeight(true);
    co_await engine::EndOfFrame{};
    co_await engine::EndOfFrame{};
    if (animator_) animator_->SetTrigger("anotherPage");
}

}  // namespace quiz
