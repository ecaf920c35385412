#pragma once
// The system clipboard. In a window the text goes to the desktop's clipboard
// (SDL); every text set is also kept here, so headless runs, tests and scripts
// (`expect-clipboard`) can read what the game copied.
#include <string>

namespace engine {

class Clipboard {
public:
    // False when the system clipboard refused it (the text is still kept here).
    static bool SetText(const std::string& text);
    // The text the game set last ("" before any).
    static const std::string& Text();
    static void Clear();  // a new run in the same process (tests)
};

}  // namespace engine
