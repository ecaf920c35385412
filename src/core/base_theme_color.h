#pragma once
// Palette colouring: a component that takes the colour of one palette slot of
// the game settings once they are loaded, and again on every ChangeColor.
// SpriteColor, TextColor and OutlineColor pass it on to the image, text or
// outline on the same object.
#include <memory>

#include "core/game_settings.h"
#include "core/records.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace quiz {

class BaseThemeColor : public engine::Component {
public:
    ThemeColorEnum key = ThemeColorEnum::Primary;
    engine::Color color{1, 1, 1, 1};
    // Kept for the settings editor; the palette is read through the game controller.
    std::shared_ptr<GameSettings> settings;
    engine::Event<> OnColorApplied;
    // Used as the alpha instead of the palette's when >= 0.
    float applyTransparency = -1.f;

    virtual engine::Color Color() const { return color; }
    virtual void SetColor(engine::Color value) { color = value; }

    void Start() override;
    void ChangeColor(ThemeColorEnum newKey);

    // The palette colour of `slot` with the transparency rule applied; fails
    // when the palette has no such slot or the settings are not loaded.
    static engine::Result<engine::Color> PaletteColor(ThemeColorEnum slot, float transparency);

    static void Describe(engine::Fields& f);

protected:
    static void DescribeBase(engine::Fields& f);

private:
    engine::Routine Initialize();
};

}  // namespace quiz
