#pragma once
// The light and dark theme switch. It remembers the choice in the preference
// "theme" (1 dark, 0 light), applies it at once when the menu starts, and blends
// a change over half a second: the listed images, texts and backgrounds, the
// sprite pairs, and the whole drawn scene through ThemeStyle.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/gfx/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace quiz {

struct ThemeSpritePair {
    engine::Ref<engine::Image> image;
    std::shared_ptr<engine::Sprite> lightSprite;
    std::shared_ptr<engine::Sprite> darkSprite;
};

class ThemeToggle : public engine::Component {
public:
    engine::Color lightThemeFontColor{0, 0, 0, 1};
    engine::Color darkThemeFontColor{1, 1, 1, 1};
    engine::Color lightThemeBackgroundColor{1, 1, 1, 1};
    engine::Color darkThemeBackgroundColor{0, 0, 0, 1};
    std::vector<ThemeSpritePair> themeSpritePairs;
    std::vector<engine::Ref<engine::Image>> imagesToChangeColors;
    std::vector<engine::Ref<engine::Text>> textsToChangeColor;
    engine::Ref<engine::Image> backgroundImage;
    engine::Ref<engine::Image> backgroundImageCategories;
    engine::Color lightThemeImageColor{1, 1, 1, 1};
    engine::Color darkThemeImageColor{0.5f, 0.5f, 0.5f, 1};
    bool isDarkTheme = false;

    static constexpr float kTransitionSeconds = 0.5f;

    static ThemeToggle* instance() { return instance_.get(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ToggleTheme();
    bool IsTransitioning() const { return transitioning_; }

    static void Describe(engine::Fields& f);

private:
    // Everything listed at blend position `t` (0 light, 1 dark).
    void ApplyAt(float t);
    engine::Routine SmoothTransition(float from, float to);

    static inline engine::Ref<ThemeToggle> instance_;
    engine::RoutineHandle transition_{};
    bool transitioning_ = false;
};

}  // namespace quiz
