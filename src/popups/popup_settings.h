#pragma once
// How a caller wants a popup opened.
#include <optional>
#include <string>

#include "core/records.h"

namespace quiz {

struct PopupSettings {
    std::optional<ThemeColorEnum> color;
    // Empty keeps the container's own title.
    std::string title;
    // Callers that must not let the player close the popup also set CanBeClosed.
    bool unableToClose = false;
};

}  // namespace quiz
