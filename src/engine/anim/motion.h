#pragma once
// Calm motion, for players whom movement on screen unsettles. While it is on,
// animation clips hold what they move (position, scale, rotation) at rest, at
// the end of a clip that plays once and at the start of a looping one; tweens
// that move, scale or turn arrive at once. Colour and alpha still animate, so
// what fades in still fades in. Code that moves things itself (a coin flight, a
// zoom) asks Reduced() and shows the end state instead.
namespace engine {

class Motion {
public:
    static bool Reduced();
    static void SetReduced(bool reduced);
};

}  // namespace engine
