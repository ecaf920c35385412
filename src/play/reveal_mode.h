#pragma once
// The picture-reveal modes a level may name (GameMode: Pixel, Erasure, Planks,
// FourImages) behind one small interface. A mode is one file: a component that
// implements RevealMode and registers itself with one line,
// QUIZ_REVEAL_MODE(GameMode::X, XManager) (or RevealMode::Register with a
// factory, for a mode built from a template). The level screen starts the mode
// its level names with the session and the screen's parts; the mode pays for its
// steps through parts.pay (coins, hint record and save together) and keeps what
// it needs to come back in the hint record or its own files.
#include <functional>
#include <memory>

#include "core/records.h"
#include "engine/core/game_object.h"
#include "play/hint_use.h"

namespace engine {
class Button;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace quiz {

class LevelFrontendController;
class PlaySession;

// The level screen's parts a mode works with.
struct RevealParts {
    LevelFrontendController* screen = nullptr;
    engine::Image* picture = nullptr;       // the question picture
    engine::GameObject* actions = nullptr;  // the action row, hidden until a mode shows it
    engine::Button* action = nullptr;       // the action button and its icon
    engine::Button* actionIcon = nullptr;
    engine::Text* actionPrice = nullptr;
    // Pays for one step: the price, the record of what it bought, one save.
    std::function<void(const HintUse&)> pay;

    // Shows the action row, its button wearing `icon`.
    void ShowAction(const std::shared_ptr<engine::Sprite>& icon) const;
};

class RevealMode {
public:
    using Factory = RevealMode* (*)(engine::GameObject& picture);

    virtual ~RevealMode() = default;
    // Starts on the question: `saved` is the record the question comes back with.
    virtual void Begin(PlaySession& session, const RevealParts& parts, const LevelInfo& saved) = 0;

    // Makes `make` the mode of levels of game type `mode` (once, from the mode's file).
    static bool Register(GameMode mode, Factory make);
    // Starts the mode `mode` names on parts.picture; null for Default and for a
    // game type no mode registered (logged).
    static RevealMode* Start(GameMode mode, PlaySession& session, const RevealParts& parts, const LevelInfo& saved);
};

// The usual factory: the mode's component on the picture.
template <class T>
RevealMode* AddRevealMode(engine::GameObject& picture) {
    return picture.AddComponent<T>();
}

}  // namespace quiz

#define QUIZ_REVEAL_MODE(MODE, TYPE) \
    static const bool quiz_reveal_mode_registered_ = ::quiz::RevealMode::Register(MODE, &::quiz::AddRevealMode<TYPE>)
