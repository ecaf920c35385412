#pragma once
// Tutorial prompts: an arrow pointing at a control and a bubble next to it with
// one of the content's texts ("Get stuck? Use hints!"). Each kind shows once per
// device, the first time some part of the game screen asks for it while no other
// prompt is waiting, shown or cooling down; a request that is turned away leaves
// the prompt unseen for a later request.
//
// Added to the level state's object when the screen starts and the settings
// allow prompts. Places arrow and bubble (templates "EducationArrow" and
// "EducationTextField") under the level screen's `main`. The preference named
// after the kind ("education_hints", ...) is set to 1 once the prompt has been
// on screen for a frame (see EducationPopup).
#include <map>
#include <memory>
#include <vector>

#include "core/localization_item_type.h"
#include "core/records.h"
#include "core/settled_answer.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class GameObject;
}

namespace quiz {

class Education : public engine::Component {
  public:
    // A prompt is being prepared or shown.
    bool showing = false;
    // The cool-down after a dismissed prompt is running.
    bool timerSet = false;

    std::shared_ptr<engine::Prefab> arrow;
    std::shared_ptr<engine::Prefab> textField;
    engine::Ref<engine::GameObject> main;
    float timer = 0;
    float timeToWait = 1;
    std::map<LocalizationItemType, EducationParameters> educationParams;

    // Vertical gap between arrow and bubble, and the bubble's sideways step, in
    // world units (10 span the screen's height).
    static constexpr float kBubbleGap = 0.9f;
    static constexpr float kTextShiftStep = 1.f;
    // The bubble keeps this far (canvas units) inside the screen's sides.
    static constexpr float kScreenMargin = 16.f;
    // A bubble squeezed into a narrow gap keeps at least this text size and
    // this padding above and below its text (canvas units).
    static constexpr int kSmallestFontSize = 26;
    static constexpr int kTightPadding = 16;

    // Every prompt the game knows and where it goes.
    static std::map<LocalizationItemType, EducationParameters> PromptTable();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    // A shown prompt keeps its place next to its control when the control moves
    // (a window still sliding in when the prompt appears).
    void LateUpdate() override;

    // Shows the prompt `type` next to `target` after its delay, unless it was
    // seen already or another prompt is waiting, shown or cooling down.
    void Try(LocalizationItemType type, engine::GameObject* target);
    // Offers the prompt `type` at `target` through the game screen's prompts,
    // when they are on.
    static void TryToEducate(LocalizationItemType type, engine::GameObject* target);
    // The shown prompt was dismissed: the cool-down begins.
    void StartTimer();
    // The question was answered: a waiting or shown prompt goes, unseen if the
    // player never saw it.
    void Cancel();

    // The arrow and bubble on screen (null when none).
    engine::GameObject* shownArrow() const { return shownArrow_.get(); }
    engine::GameObject* shownBubble() const { return shownBubble_.get(); }

  private:
    engine::Routine Show(LocalizationItemType type, engine::Ref<engine::GameObject> target, EducationParameters p);
    void KeepOnScreen(engine::GameObject* bubble) const;
    // The bubble never covers what the question is about (the picture, the
    // map, the letter tiles): it moves just past it, clear of its arrow and
    // control, spans the screen with smaller text where the gap is narrow, or
    // goes to the screen's bottom edge.
    void KeepOffSubject(engine::GameObject* bubble, const engine::GameObject* arrowObject,
                        const engine::GameObject* target) const;
    std::vector<engine::Rect> SubjectRects() const;
    // A prompt about a window's own control (the win popup's description).
    static bool OnAWindow(const engine::GameObject* target);
    static bool Covered(const engine::GameObject* target, engine::Vec3 at);

    engine::Ref<engine::GameObject> shownArrow_;
    engine::Ref<engine::GameObject> shownBubble_;
    engine::Ref<engine::GameObject> shownTarget_;
    engine::Vec3 arrowOffset_;
    engine::Vec3 bubbleOffset_;
    bool coverKnown_ = false;
    bool covered_ = false;
    engine::Vec3 coveredAt_;
    std::uint64_t coveredTree_ = 0;
    engine::Event<const SettledAnswer&>::Connection settled_;
};

}  // namespace quiz
