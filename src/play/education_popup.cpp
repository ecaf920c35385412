/*
 * Marks a shown prompt as seen in its first frame, holds it for a minimum time, then removes arrow
 * and bubble on the next key or touch and reports the dismissal.
 */
#include "play/education_popup.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/input.h"

namespace quiz {

void EducationPopup::Update() {
    if (!seenKey.empty()) {
        engine::PlayerPrefs::SetInt(seenKey, 1);
        // An emptied key keeps later frames from writing the preference again.
        seenKey.clear();
    }
    if (timerSet && timer < timeToWait) {
        timer += engine::Time::deltaTime();
        return;
    }
    timerSet = false;
    const bool touched = engine::Input::anyKeyDown() || engine::Input::GetMouseButton(0) ||
                         engine::Input::touchCount() > 0;
    if (!touched) return;
    if (textField) engine::GameObject::Destroy(textField.get());
    engine::GameObject::Destroy(gameObject());
    if (dismissed) dismissed();
}

ENGINE_COMPONENT(EducationPopup);

}  // namespace quiz
