/*
 * Stores the player's pace for timed play and turns it into a factor for timers.
 */
#include "core/timed_play.h"

#include "engine/storage/player_prefs.h"

namespace quiz {

TimedPlay TimedPlaySetting::Get() {
    const int stored = engine::PlayerPrefs::GetInt(kKey, 0);
    return stored == 1 ? TimedPlay::Slow : stored == 2 ? TimedPlay::Off : TimedPlay::Normal;
}

// Stores the enumerator's number, which Get compares with 1 and 2; renumbering would change
// choices already stored.
void TimedPlaySetting::Set(TimedPlay pace) { engine::PlayerPrefs::SetInt(kKey, static_cast<int>(pace)); }

float TimedPlaySetting::Pace() {
    switch (Get()) {
        case TimedPlay::Slow: return 0.1f;
        case TimedPlay::Off: return 0.f;
        case TimedPlay::Normal: break;
    }
    return 1.f;
}

}  // namespace quiz
