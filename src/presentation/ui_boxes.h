#pragma once
// Small builders for screens drawn from code (statistics, the teaching card):
// a rect placed by anchors, a painted box, a label, a term with one value.
// Colours are the light theme's; the dark theme redraws them (ThemeStyle).
#include <functional>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace quiz::UiBoxes {

engine::GameObject* Box(engine::GameObject* parent, const std::string& name, engine::Vec2 anchorMin,
                        engine::Vec2 anchorMax, engine::Vec2 pivot, engine::Vec2 pos, engine::Vec2 size);
// Fills its parent, inset by `inset` canvas units on every side.
engine::GameObject* Stretch(engine::GameObject* parent, const std::string& name, float inset = 0);
// A box `height` tall across the top of a vertical list (the list places it).
engine::GameObject* Row(engine::GameObject* parent, const std::string& name, float height);

engine::Image* Paint(engine::GameObject* o, engine::Color color, const char* sprite = nullptr, bool sliced = false);
engine::Text* Label(engine::GameObject* o, const std::string& text, int size, engine::Color color,
                    engine::TextAnchor align = engine::TextAnchor::MiddleLeft, bool bold = false);
// A button over `o`'s picture; the caller wires it with engine::OnClick.
engine::Button* Clickable(engine::GameObject* o);

// The term `id` with "{0}" replaced by `value`.
std::string Term(const std::string& id, const std::string& value);

// The light theme's neutral colours, which the dark theme maps to its own.
inline constexpr engine::Color kCard{1, 1, 1, 1};
inline constexpr engine::Color kInk{0.169f, 0.204f, 0.278f, 1};    // #2B3447
inline constexpr engine::Color kMuted{0.357f, 0.4f, 0.471f, 1};    // #5B6678
inline constexpr engine::Color kTrack{0.89f, 0.91f, 0.94f, 1};     // #E3E8F0
inline constexpr engine::Color kAccent{0.118f, 0.427f, 0.835f, 1}; // #1E6DD5

}  // namespace quiz::UiBoxes
