#pragma once
// Small helpers used all over the game: button dimming and prices, templates,
// scenes, the sound switches, the screen ratio and picture combining.
// Stateless. The game screen's board helpers (play/utils.h) extend these.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/random.h"

namespace engine {
class Button;
class GameObject;
class Prefab;
class Sprite;
class Texture;
}  // namespace engine

namespace quiz {

class UiUtils {
public:
    static constexpr const char* kTemplateFolder = "templates";
    // The smallest control a fingertip hits reliably, 48 dp, and the gap that
    // keeps neighbours apart, 8 dp, in canvas units: the canvas's 1080 units
    // span the width of a typical phone, about 411 dp (2.63 units a dp).
    static constexpr float kMinimumTapTarget = 126;
    static constexpr float kMinimumTapGap = 21;

    // Buttons.
    static void SetUpCost(engine::GameObject* button, std::int32_t value);
    static void DisableButton(engine::Button* button);
    static void EnableButton(engine::Button* button);

    // Scenes and lists.
    static void LoadScene(int index);
    // The menu scene on its home screen, not on the region list it was left on.
    static void LoadHome();

    template <class T>
    static void Shuffle(std::vector<T>& list) {
        int n = static_cast<int>(list.size());
        while (n > 1) {
            const int k = engine::Random::Range(0, n);
            --n;
            std::swap(list[static_cast<size_t>(n)], list[static_cast<size_t>(k)]);
        }
    }

    // The button arguments are kept for the settings screens' bindings.
    static void ToggleMusic(engine::Button* button);
    static void ToggleMusic(engine::Button* button, bool state);
    static void ToggleSounds(engine::Button* button);
    static void ToggleSounds(engine::Button* button, bool state);

    // Templates, screen and pictures.
    static std::shared_ptr<engine::Prefab> CreateFromTemplate(const std::string& name);
    static std::shared_ptr<engine::Prefab> CreateFromTemplate(const std::vector<std::string>& path);
    static engine::GameObject* getRootTransform();
    static float GetScreenRatio();

    // Four pictures as one 360 × 360 sprite, 180 × 180 per quadrant
    // (0 lower left, 1 lower right, 2 upper left, 3 upper right).
    static std::shared_ptr<engine::Sprite> CombineFourPictures(
        const std::vector<std::shared_ptr<engine::Sprite>>& pictures);
    static std::shared_ptr<engine::Texture> DuplicateTexture(const engine::Texture& source);
};

}  // namespace quiz
