#pragma once
// The settings' information sub-screen: privacy policy and deleting all progress.
#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"

namespace quiz {

class InfoController : public engine::Component {
public:
    // Not opened directly any more: the privacy page decides whether an address is real.
    std::string privacyPolicyURL;
    // The question asked before anything is deleted; without one, nothing is.
    engine::Ref<engine::GameObject> confirmDelete;
    engine::Ref<engine::Button> privacy;
    engine::Ref<engine::Button> deleteAll;
    // The question's answers.
    engine::Ref<engine::Button> confirmDeleteButton;
    engine::Ref<engine::Button> cancelDeleteButton;

    void Awake() override;

    void OpenPrivacy();
    // Asks first: deleting all progress cannot be undone.
    void DeleteAll();
    // Back to a first start, but in the player's language: the saves file and
    // every other preference go, and the game starts over.
    void ConfirmDeleteAll();
    void CancelDeleteAll();

    void OnDisable() override;

    static void Describe(engine::Fields& f);
};

}  // namespace quiz
