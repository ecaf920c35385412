#pragma once
// The one About screen (Settings › About, and the home screen's "i"): what the
// game is, its version, the privacy page and deleting all progress.
#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace quiz {

class InfoController : public engine::Component {
public:
    // Not opened directly any more: the privacy page decides whether an address is real.
    std::string privacyPolicyURL;
    engine::Ref<engine::Button> privacy;
    engine::Ref<engine::Button> deleteAll;
    // The game's version, the line the home screen's "i" used to show in a popup of its own.
    engine::Ref<engine::Text> version;
    // Leaves a rating at the store page; shown only when the settings name a
    // real store address (the rate prompt after some questions needs one too).
    engine::Ref<engine::Button> rate;

    void Awake() override;
    void OnEnable() override;

    void OpenPrivacy();
    void Rate();
    // Asks first, in a modal question: deleting all progress cannot be undone.
    void DeleteAll();
    // Stars, coins and runs go; the player's settings stay; the game starts over.
    static void ConfirmDeleteAll();

    static void Describe(engine::Fields& f);
};

}  // namespace quiz
