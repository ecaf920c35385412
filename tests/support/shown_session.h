#pragma once
// The play session of the game screen on show, for tests that look into the
// question's state and the screen's parts.
#include "play/play_session.h"

namespace quiz::testing {

// The session of the screen on show (a test screen's canvas gets one on the
// first ask, as the game's scene root does), null without one.
PlaySession* ShownSessionOrNull();
// The session; a test that asks without a game screen stops here.
PlaySession& ShownSession();
inline QuestionState& ShownQuestion() { return ShownSession().question; }

// A part of the screen on show; null without a screen or without that part.
template <class T>
engine::Ref<T> ShownPart(engine::Ref<T> ScreenParts::*part) {
    PlaySession* s = ShownSessionOrNull();
    return s ? s->parts.*part : engine::Ref<T>();
}

bool ShownLevelReady();
bool ShownOptionsShowed();

}  // namespace quiz::testing
