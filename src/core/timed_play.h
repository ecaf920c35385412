#pragma once
// How fast anything timed runs for the player (the pairs timer, and any timed
// run to come): at its normal pace, ten times slower, or not at all. Stored in
// the preference "timedPlay" (0 normal, 1 slow, 2 off); any other value is
// normal pace.
namespace quiz {

enum class TimedPlay { Normal = 0, Slow = 1, Off = 2 };

class TimedPlaySetting {
public:
    static constexpr const char* kKey = "timedPlay";
    static TimedPlay Get();
    static void Set(TimedPlay pace);
    // What one second of play takes off a timer: 1, 0.1 or 0.
    static float Pace();
};

}  // namespace quiz
