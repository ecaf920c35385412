/*
 * Keeps a table from game type to factory and starts the mode a level names. Modes enter through
 * Register; Start looks the type up, builds the mode on the picture's object and runs Begin before
 * handing it back.
 */
#include "play/reveal_mode.h"

#include <map>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace quiz {

namespace {

std::map<GameMode, RevealMode::Factory>& Table() {
    // A function-local static is built on first use, so registrations made during static
    // initialization find a ready map whatever the file order.
    static std::map<GameMode, RevealMode::Factory> table;
    return table;
}

}  // namespace

void RevealParts::ShowAction(const std::shared_ptr<engine::Sprite>& icon) const {
    if (actions) actions->SetActive(true);
    if (actionIcon)
        if (auto* image = actionIcon->GetComponent<engine::Image>(); image && icon) image->SetSprite(icon);
}

bool RevealMode::Register(GameMode mode, Factory make) {
    // A second registration for the same type replaces the first.
    Table()[mode] = make;
    return true;
}

RevealMode* RevealMode::Start(GameMode mode, PlaySession& session, const RevealParts& parts, const LevelInfo& saved) {
    if (mode == GameMode::Default || !parts.picture) return nullptr;
    auto it = Table().find(mode);
    if (it == Table().end()) {
        engine::Log::Warning("No picture mode for game type " + std::to_string(static_cast<int>(mode)));
        return nullptr;
    }
    RevealMode* started = it->second(*parts.picture->gameObject());
    if (started) started->Begin(session, parts, saved);
    return started;
}

}  // namespace quiz
