#pragma once
// The play session of the game screen on show, for tests that look into the
// question's state and the screen's parts.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/game_object.h"
#include "play/chose_an_answer_manager.h"
#include "play/play_session.h"

namespace quiz::testing {

// The session of the screen on show (a test screen's canvas gets one on the
// first ask, as the game's scene root does), null without one.
inline PlaySession* ShownSessionOrNull() {
    if (PlaySession* s = PlaySession::OnScreen()) return s;
    if (auto* root = engine::GameObject::FindWithTag("main_canvas")) return &PlaySession::Of(*root);
    auto* owner = engine::GameObject::FindObjectOfType<PlaySessionOwner>(true);
    return owner ? &owner->session() : nullptr;
}

// The session; a test that asks without a game screen stops here.
inline PlaySession& ShownSession() {
    PlaySession* s = ShownSessionOrNull();
    if (!s) {
        ADD_FAILURE() << "no game screen on show";
        std::abort();
    }
    return *s;
}

inline QuestionState& ShownQuestion() { return ShownSession().question; }

// A part of the screen on show; null without a screen or without that part.
template <class T>
engine::Ref<T> ShownPart(engine::Ref<T> ScreenParts::*part) {
    PlaySession* s = ShownSessionOrNull();
    return s ? s->parts.*part : engine::Ref<T>();
}

inline bool ShownLevelReady() {
    const PlaySession* s = ShownSessionOrNull();
    return s && s->question.isLevelReady;
}

inline bool ShownOptionsShowed() {
    auto options = ShownPart(&ScreenParts::options);
    return options && options->optionsShowed();
}

}  // namespace quiz::testing
