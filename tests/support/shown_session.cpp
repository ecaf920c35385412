#include "support/shown_session.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/game_object.h"
#include "play/chose_an_answer_manager.h"

namespace quiz::testing {

PlaySession* ShownSessionOrNull() {
    if (PlaySession* s = PlaySession::OnScreen()) return s;
    if (auto* root = engine::GameObject::FindWithTag("main_canvas")) return &PlaySession::Of(*root);
    auto* owner = engine::GameObject::FindObjectOfType<PlaySessionOwner>(true);
    return owner ? &owner->session() : nullptr;
}

PlaySession& ShownSession() {
    PlaySession* s = ShownSessionOrNull();
    if (!s) {
        ADD_FAILURE() << "no game screen on show";
        std::abort();
    }
    return *s;
}

bool ShownLevelReady() {
    const PlaySession* s = ShownSessionOrNull();
    return s && s->question.isLevelReady;
}

bool ShownOptionsShowed() {
    auto options = ShownPart(&ScreenParts::options);
    return options && options->optionsShowed();
}

}  // namespace quiz::testing
