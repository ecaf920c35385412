#pragma once
// The answer taught at the miss: after a wrong pick, once the mistake has
// counted (lives, a second chance), a card over the question shows the right
// place's flag, name and capital and a locator map with the picked place
// marked beside it. One tap on the card, or Enter, Space or the back key, goes on.
// It opens only over a bare question, never over another window.
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace quiz {

class TeachingCard : public engine::Component {
public:
    // Opens the card under the game canvas; false (and `onClose` is not kept)
    // when something else is on top. `picked` may be empty.
    static bool Show(const std::string& place, const std::string& picked, std::function<void()> onClose);
    static bool IsOpen();
    // Closes the open card and runs what was to follow.
    static void Close();


private:
    std::function<void()> onClose_;
};

}  // namespace quiz
