#pragma once
// How large the player wants the game's texts: 100, 125 or 150 per cent of
// their designed size, stored in the preference "textSize" (any other value
// reads as 100). The engine's text scale carries it to every text; a run
// started with --text-size N shows that size without storing it.
namespace quiz {

class TextSizeSetting {
public:
    static constexpr const char* kKey = "textSize";
    static constexpr int kSizes[] = {100, 125, 150};

    // The size shown now, in per cent.
    static int Get();
    // Stores the size (rounded to the nearest offered one) and shows it at once.
    static void Set(int percent);
    // The offered size after the current one, back to 100 after the largest.
    static int Next();
    // At start-up: the --text-size option if given, else the stored choice.
    static void Apply();
    // The offered size closest to `percent`.
    static int Nearest(int percent);
};

}  // namespace quiz
