#include "play/education.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "core/game_controller.h"
#include "engine/anim/animator.h"
#include "core/settled_answer.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/storage/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"
#include "loading/localized_text.h"
#include "play/education_popup.h"
#include "play/letter.h"
#include "play/play_session.h"
#include "presentation/map_view.h"
#include "core/ui_utils.h"

namespace quiz {

namespace {

// Where the player sees the control: the middle of its rectangle (its pivot may
// sit on an edge, as in a layout group), or its position for other objects.
engine::Vec3 SeenAt(const engine::GameObject* target) {
    const engine::Vec3 p = target->transform().position();
    if (const auto* rect = target->rectTransform()) {
        const engine::Rect r = rect->WorldRect();
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f, p.z};
    }
    return p;
}

engine::GameObject* ScreenMain(engine::GameObject& any) { return PlaySession::Of(any).parts.levelMain.get(); }

// The level screen may start after this component: look again when a prompt is due.
engine::GameObject* LevelScreenMain(engine::GameObject& any) {
    if (auto* main = ScreenMain(any)) return main;
    return UiUtils::getRootTransform();
}

}  // namespace

std::map<LocalizationItemType, EducationParameters> Education::PromptTable() {
    using L = LocalizationItemType;
    using D = Direction;
    using S = TextShift;
    return {
        {L::education_hints, {0.7f, 2.0f, D::up, S::right}},
        {L::education_clear, {0.7f, 1.0f, D::down, S::center}},
        {L::education_erasure, {0.7f, 1.0f, D::down, S::center}},
        {L::education_pixelate_button, {0.7f, 1.7f, D::down, S::right}},
        {L::education_pixelate_image, {1.0f, 1.7f, D::down, S::center}},
        {L::education_aim_button, {0.7f, 1.7f, D::down, S::right}},
        {L::education_aim_image, {1.0f, 1.7f, D::down, S::center}},
        {L::education_task_description, {0.5f, 2.0f, D::down, S::left, 7, 0}},
        {L::education_bet, {0.6f, 0.5f, D::down, S::center, 0, 150}},
        {L::education_chance_to_mistake, {0.6f, 1.0f, D::up, S::center, 10, 150}},
    };
}

void Education::Awake() {
    // A question answered takes its prompts with it: the win popup (or the next
    // question) never gets a bubble about the board that was.
    settled_ = SettledAnswer::Raised.Connect([self = engine::Ref<Education>(this)](const SettledAnswer& a) {
        if (self && a.right) self->Cancel();
    });
    educationParams = PromptTable();
    arrow = UiUtils::CreateFromTemplate("EducationArrow");
    textField = UiUtils::CreateFromTemplate("EducationTextField");
    main = ScreenMain(*gameObject());
    timeToWait = 1;
}

void Education::Update() {
    if (timerSet && timer < timeToWait) {
        timer += engine::Time::deltaTime();
    } else {
        timerSet = false;
        timer = 0;
    }
}

void Education::OnDestroy() { settled_.Disconnect(); }

void Education::Cancel() {
    // A prompt waiting out its delay never shows; one on screen goes without
    // being marked seen unless the player has already seen it.
    StopAllRoutines();
    for (engine::GameObject* o : {shownArrow_.get(), shownBubble_.get()})
        if (o) engine::GameObject::Destroy(o);
    shownArrow_.reset();
    shownBubble_.reset();
    shownTarget_.reset();
    showing = false;
}

void Education::StartTimer() {
    showing = false;
    timerSet = true;
}

void Education::TryToEducate(LocalizationItemType type, engine::GameObject* target) {
    PlaySession* session = PlaySession::OnScreen();
    if (auto* education = session ? session->parts.educ.As<Education>().get() : nullptr) education->Try(type, target);
}

void Education::Try(LocalizationItemType type, engine::GameObject* target) {
    const char* key = ToString(type);
    if (engine::PlayerPrefs::GetInt(key) != 0 || showing || timerSet || timer != 0) return;
    auto it = educationParams.find(type);
    if (it == educationParams.end()) {
        engine::Log::Error(std::string("No tutorial prompt for ") + key);
        return;
    }
    if (!target || !arrow || !textField) return;
    StartRoutine(Show(type, target, it->second));
}

engine::Routine Education::Show(LocalizationItemType type, engine::Ref<engine::GameObject> target,
                                EducationParameters p) {
    showing = true;
    co_await engine::WaitForSeconds(p.delay);
    if (!main) main = LevelScreenMain(*gameObject());
    // The control went away (or out of sight) while the prompt waited: the
    // prompt stays unseen for a later request.
    if (!target || !target->activeInHierarchy() || !main) {
        showing = false;
        co_return;
    }

    const bool up = p.direction == Direction::up;
    const engine::Vec3 at = SeenAt(target.get());

    engine::GameObject* arrowObject = arrow->Instantiate(main.get());
    engine::GameObject* bubble = textField->Instantiate(main.get());
    if (!arrowObject || !bubble) {
        if (arrowObject) engine::GameObject::Destroy(arrowObject);
        if (bubble) engine::GameObject::Destroy(bubble);
        showing = false;
        co_return;
    }
    arrowObject->transform().SetPosition({at.x, at.y + (up ? -p.shift : p.shift), at.z});
    arrowObject->transform().SetLocalRotation(up ? 0.f : 180.f);

    if (auto* text = bubble->GetComponentInChildren<LocalizedText>(true)) {
        text->key = type;
        // Shown (and measured) from the first frame, not only once the text's own start runs.
        if (auto* label = text->GetComponent<engine::Text>(); label && GameController::Instance())
            label->SetText(GameController::Instance()->GetLocalizedValue(type));
    }
    const float sideways = p.textShift == TextShift::left    ? -kTextShiftStep
                           : p.textShift == TextShift::right ? kTextShiftStep
                                                             : 0.f;
    const float drop = kBubbleGap + p.shift;
    bubble->transform().SetLocalRotation(0);
    bubble->transform().SetPosition({at.x + sideways, at.y + (up ? -drop : drop), at.z});
    if (auto* rect = bubble->rectTransform()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    KeepOnScreen(bubble);
    if (!OnAWindow(target.get())) KeepOffSubject(bubble, arrowObject, target.get());

    if (p.extend >= 1) {
        if (auto* rect = bubble->rectTransform()) {
            const int half = p.extend / 2;
            // The bubble sizes itself to its text: the extra height goes into its
            // padding, half above and half below the text.
            if (auto* group = bubble->GetComponent<engine::LayoutGroup>()) {
                engine::RectOffset padding = group->padding();
                padding.top += half;
                padding.bottom += p.extend - half;
                group->SetPadding(padding);
            }
            engine::Vec2 size = rect->sizeDelta();
            size.y += static_cast<float>(p.extend);
            rect->SetSizeDelta(size);
            engine::Vec2 pos = rect->anchoredPosition();
            pos.y += up ? -static_cast<float>(half) : static_cast<float>(half);
            rect->SetAnchoredPosition(pos);
        }
    }

    if (p.overrideSorting != 0) {
        for (engine::GameObject* o : {arrowObject, bubble})
            if (auto* canvas = o->GetComponent<engine::Canvas>()) {
                canvas->SetOverrideSorting(true);
                canvas->SetSortingOrder(p.overrideSorting);
            }
    }

    auto* popup = arrowObject->GetComponent<EducationPopup>();
    if (!popup) popup = arrowObject->AddComponent<EducationPopup>();
    popup->textField = bubble;
    popup->dismissed = [owner = engine::Ref<Education>(this)] {
        if (owner) owner->StartTimer();
    };
    popup->seenKey = ToString(type);
    shownArrow_ = arrowObject;
    shownBubble_ = bubble;
    shownTarget_ = target;
    coverKnown_ = false;
    arrowOffset_ = arrowObject->transform().position() - at;
    bubbleOffset_ = bubble->transform().position() - at;
}

void Education::LateUpdate() {
    if (!shownTarget_ || !shownArrow_ || !shownBubble_) return;
    const engine::Vec3 at = SeenAt(shownTarget_.get());
    shownArrow_->transform().SetPosition(at + arrowOffset_);
    shownBubble_->transform().SetPosition(at + bubbleOffset_);
    // While a window covers the control, its prompt waits out of sight (and its
    // dismissal timer with it) instead of floating over the window.
    // Asking what lies over the control walks the whole UI, so it is asked again
    // only when the control moved, the tree changed shape (a window opened) or the
    // last frame changed the picture there (a window sliding over it).
    const std::uint64_t tree = engine::GameObject::TreeChanges();
    if (!coverKnown_ || !(at == coveredAt_) || tree != coveredTree_ || engine::Display::PictureChangedAt({at.x, at.y})) {
        covered_ = Covered(shownTarget_.get(), at);
        coveredAt_ = at;
        coveredTree_ = tree;
        coverKnown_ = true;
    }
    const bool visible = !covered_;
    if (shownArrow_->activeSelf() != visible) shownArrow_->SetActive(visible);
    if (shownBubble_->activeSelf() != visible) shownBubble_->SetActive(visible);
}

bool Education::Covered(const engine::GameObject* target, engine::Vec3 at) {
    // Covered: something that takes taps lies above the control at its middle.
    // A control that takes no taps itself is never taken for covered.
    const auto hits = engine::EventSystem::RaycastAll(engine::Camera::WorldToCanvas(at));
    for (size_t i = 0; i < hits.size(); ++i)
        if (hits[i].gameObject && hits[i].gameObject->IsChildOf(target)) return i > 0;
    return false;
}

std::vector<engine::Rect> Education::SubjectRects() const {
    // What the question is about: its picture, or the map it asks about.
    std::vector<engine::Rect> rects;
    const ScreenParts& parts = PlaySession::Of(*gameObject()).parts;
    if (const engine::Animator* picture = parts.imageAnimator.get())
        if (picture->gameObject()->activeInHierarchy())
            if (auto* rect = picture->gameObject()->rectTransform()) rects.push_back(rect->WorldRect());
    if (engine::GameObject* main = ScreenMain(*gameObject())) {
        for (MapView* map : main->GetComponentsInChildren<MapView>(false))
            if (map->gameObject()->activeInHierarchy())
                if (auto* rect = map->gameObject()->rectTransform()) rects.push_back(rect->WorldRect());
        // The letter tiles are what a Letters question is played with: a bubble
        // over them hides the very thing it asks the player to press.
        for (Letter* tile : main->GetComponentsInChildren<Letter>(false))
            if (tile->gameObject()->activeInHierarchy())
                if (auto* rect = tile->gameObject()->rectTransform()) rects.push_back(rect->WorldRect());
    }
    return rects;
}

bool Education::OnAWindow(const engine::GameObject* target) {
    // The game scene's windows (win popups, hints) live under "Popups".
    for (const engine::GameObject* o = target; o; o = o->parent())
        if (o->name() == "Popups") return true;
    return false;
}

namespace {
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}
}  // namespace

void Education::KeepOffSubject(engine::GameObject* bubble, const engine::GameObject* arrowObject,
                               const engine::GameObject* target) const {
    engine::RectTransform* rect = bubble->rectTransform();
    engine::GameObject* root = UiUtils::getRootTransform();
    engine::RectTransform* screen = root ? root->rectTransform() : nullptr;
    if (!rect || !screen) return;
    const std::vector<engine::Rect> subjects = SubjectRects();
    if (subjects.empty()) return;
    // Moved, the bubble still keeps clear of its own arrow and control, and
    // best sits right next to one of them, where it reads as the arrow's.
    std::vector<engine::Rect> own;
    for (const engine::GameObject* o : {arrowObject, target})
        if (const auto* t = o ? o->rectTransform() : nullptr) own.push_back(t->WorldRect());
    std::vector<engine::Rect> keepClear = subjects;
    keepClear.insert(keepClear.end(), own.begin(), own.end());
    const engine::Rect s = screen->WorldRect();
    const float margin = kScreenMargin / engine::Canvas::UnitsPerWorldUnit();
    // Where the bubble may sit: its own place, else the nearest one just below
    // or above one of `nextTo`.
    auto place = [&](const engine::Rect& r, const std::vector<engine::Rect>& nextTo) -> std::optional<float> {
        auto clear = [&](const std::vector<engine::Rect>& others, float bottom) {
            const engine::Rect moved{r.x, bottom, r.width, r.height};
            if (bottom < s.yMin() + margin || moved.yMax() > s.yMax() - margin) return false;
            return std::none_of(others.begin(), others.end(), [&](const engine::Rect& o) { return Overlap(moved, o); });
        };
        if (clear(subjects, r.y)) return r.y;
        std::optional<float> chosen;
        for (const engine::Rect& o : nextTo)
            for (float bottom : {o.yMin() - margin - r.height, o.yMax() + margin})
                if ((!chosen || std::abs(bottom - r.y) < std::abs(*chosen - r.y)) && clear(keepClear, bottom))
                    chosen = bottom;
        return chosen;
    };
    const engine::Rect first = rect->WorldRect();
    std::optional<float> bottom = place(first, own);
    // No room at its size (a long text in a narrow gap): the bubble spans the
    // screen and its text gets smaller, down to a size still easy to read.
    auto* label = bubble->GetComponentInChildren<engine::Text>(true);
    auto* group = bubble->GetComponent<engine::LayoutGroup>();
    for (int size = label ? label->fontSize() : 0; !bottom && label && size >= kSmallestFontSize; size -= 2) {
        engine::Vec2 box = rect->sizeDelta();
        box.x = s.width * engine::Canvas::UnitsPerWorldUnit() - 2 * kScreenMargin;
        rect->SetSizeDelta(box);
        if (group) {
            engine::RectOffset padding = group->padding();
            padding.top = padding.bottom = std::min(padding.top, kTightPadding);
            group->SetPadding(padding);
        }
        label->SetFontSize(size);
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
        KeepOnScreen(bubble);
        bottom = place(rect->WorldRect(), own);
    }
    // Still no room by its arrow: anywhere clear will do.
    if (!bottom) bottom = place(rect->WorldRect(), keepClear);
    const engine::Rect r = rect->WorldRect();
    engine::Vec3 p = bubble->transform().position();
    p.y += bottom.value_or(s.yMin() + margin) - r.y;
    bubble->transform().SetPosition(p);
}

void Education::KeepOnScreen(engine::GameObject* bubble) const {
    engine::RectTransform* rect = bubble->rectTransform();
    engine::GameObject* root = UiUtils::getRootTransform();
    engine::RectTransform* screen = root ? root->rectTransform() : nullptr;
    if (!rect || !screen) return;
    const engine::Rect r = rect->WorldRect();
    const engine::Rect s = screen->WorldRect();
    const float margin = kScreenMargin / engine::Canvas::UnitsPerWorldUnit();
    float dx = 0;
    if (r.x < s.x + margin) dx = s.x + margin - r.x;
    if (r.x + r.width + dx > s.x + s.width - margin) dx = s.x + s.width - margin - (r.x + r.width);
    if (dx == 0) return;
    engine::Vec3 p = bubble->transform().position();
    p.x += dx;
    bubble->transform().SetPosition(p);
}

ENGINE_COMPONENT(Education);

}  // namespace quiz
