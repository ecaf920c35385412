#pragma once
// The frame every popup is shown in: title, scrollable content, close and back
// buttons, and the open/hide animations.
#include <memory>
#include <string>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/prefab.h"
#include "core/records.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"

namespace quiz {

class GenericPopupContainer : public engine::Component {
public:
    engine::Ref<engine::GameObject> wrapper;
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::GameObject> scrollView;
    engine::Ref<engine::GameObject> border;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> contentText;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> backButton;

    // The scroll area stops growing here and scrolls instead.
    // Tall enough for the whole language list (six rows) on a phone screen;
    // taller pages scroll.
    static constexpr float kMaxViewportHeight = 1300.f;
    static constexpr float kOpenViewportHeight = 699.f;

    void Awake() override;
    void Update() override;

    void SetTitle(const std::string& text);
    std::string Title() const;
    // Sizes the scroll area and the frame to the current page now.
    void FitToContent();
    engine::GameObject* SetContent(const engine::Prefab& popupTemplate);
    void Hide();
    void Show();
    // Accepted for callers that pass a colour; the frame looks the same in all.
    void SetColor(ThemeColorEnum color);

    bool isActivated() const { return isActivated_; }
    static void Describe(engine::Fields& f);

private:
    engine::Routine AnimateOpen();
    engine::RectTransform* Viewport() const;

    engine::ContentSizeFitter* fitter_ = nullptr;
    engine::RectTransform* rect_ = nullptr;
    engine::Ref<engine::CanvasGroup> canvasGroup_;
    engine::Ref<engine::ScrollRect> scrollRect_;
    engine::Ref<engine::Animator> animator_;
    engine::Ref<engine::Animation> animationComp_;
    engine::Ref<engine::VerticalLayoutGroup> scrollViewGroup_;
    engine::Ref<engine::LayoutElement> viewportElement_;
    bool isActivated_ = false;
};

}  // namespace quiz
