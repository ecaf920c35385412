#include "content/flag_sprites.h"

#include <cmath>

#include "engine/assets/resources.h"
#include "engine/gfx/sprite.h"
#include "engine/ui/input.h"

namespace quiz {

std::string FlagPath(const std::string& country, float pixelsHigh) {
    const FlagSize* pick = &kFlagSizes[std::size(kFlagSizes) - 1];
    for (const FlagSize& size : kFlagSizes) {
        if (static_cast<float>(size.height) >= pixelsHigh) {
            pick = &size;
            break;
        }
    }
    return std::string("flags/") + pick->folder + "flag_" + country;
}

namespace {

float WindowPixels(float canvasUnits) {
    const float pixelsPerUnit =
        std::abs(engine::Input::CanvasToScreen({0, 1}).y - engine::Input::CanvasToScreen({0, 0}).y);
    return canvasUnits * (pixelsPerUnit > 0 ? pixelsPerUnit : 1.f);
}

}  // namespace

engine::AsyncOp<std::shared_ptr<engine::Sprite>> LoadFlagAsync(const std::string& country, float canvasUnitsHigh) {
    if (country.empty()) return engine::AsyncOp<std::shared_ptr<engine::Sprite>>::Completed(nullptr);
    return engine::Resources::LoadAsync<engine::Sprite>(FlagPath(country, WindowPixels(canvasUnitsHigh)));
}

std::shared_ptr<engine::Sprite> LoadFlag(const std::string& country, float canvasUnitsHigh) {
    if (country.empty()) return nullptr;
    const std::string path = FlagPath(country, WindowPixels(canvasUnitsHigh));
    if (auto flag = engine::Resources::Load<engine::Sprite>(path)) return flag;
    // One size missing (a content server that ships one set): any flag beats none.
    for (const FlagSize& size : kFlagSizes) {
        const std::string other = std::string("flags/") + size.folder + "flag_" + country;
        if (other == path) continue;
        if (auto flag = engine::Resources::Load<engine::Sprite>(other)) return flag;
    }
    return nullptr;
}

}  // namespace quiz
