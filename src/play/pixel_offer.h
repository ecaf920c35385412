#pragma once
// Whether the pixel reveal is worth selling on a picture. Plain stripes (the
// Netherlands, France) pixelate into themselves: the coarse picture shows what
// the clear one shows, and a step bought on it would reveal nothing. The level
// screen asks before it starts the mode and shows such a picture plainly.
//
// The measure is the mean difference, per colour channel, between the picture
// and the picture pixelated at the mode's first step, taken with the same
// pixelation the material draws. It is taken once per picture and step.
#include <cstdint>

namespace engine {
class Image;
class Texture;
}  // namespace engine

namespace quiz {

class PixelOffer {
public:
    // Below this share (0 to 1) of difference nothing is hidden. Stripes whose
    // edges fall between cells stay under it (Estonia 0.001, Belgium 0.0025, the
    // small star of Cameroon 0.004); the least detailed flags worth a reveal
    // (Benin, Morocco, China) lie above 0.006, at every size the game ships.
    static constexpr double kRevealsNothingBelow = 0.005;

    static double PixelationDifference(const engine::Texture& picture, std::int32_t cells);
    static bool RevealsSomething(const engine::Texture& picture, std::int32_t cells);
    // The same for the picture an image shows, at the settings' first step.
    static bool WorthOffering(const engine::Image* picture);
};

}  // namespace quiz
