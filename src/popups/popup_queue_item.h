#pragma once
// A popup waiting for the open one to close.
#include <memory>

#include "engine/core/prefab.h"
#include "core/records.h"

namespace quiz {

struct PopupQueueItem {
    std::shared_ptr<engine::Prefab> popupTemplate;
    ThemeColorEnum color = ThemeColorEnum::Primary;
};

}  // namespace quiz
