/*
 * Helpers shared by the screens: button state and prices, template loading, scene changes, sound
 * switches and a picture made of four others. Most are thin steps over the engine and keep no
 * state here. The button helpers accept null and do nothing. CombineFourPictures does the real
 * work: it first builds lookup tables for each picture, then copies pixels row by row into one
 * texture.
 */
#include "core/ui_utils.h"

#include "engine/storage/player_prefs.h"

#include <algorithm>

#include "core/sounds_controller.h"
#include "core/texture_scaler.h"
#include "engine/anim/animation.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/scene_manager.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/texture.h"
#include "engine/render/display.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace quiz {

namespace {

// Side of one quadrant in pixels; the combined picture is 360 × 360.
constexpr int kQuadrant = 180;

// Falls back to an Image on the same object when the button names no target graphic. It can still
// return null, so callers check.
engine::Graphic* ButtonGraphic(engine::Button* button) {
    if (auto* g = button->targetGraphic()) return g;
    return button->GetComponent<engine::Image>();
}

// Stands in for a missing picture. Its size hardly matters, because sampling stretches the one
// colour over the whole quadrant.
std::shared_ptr<engine::Texture> WhiteTexture() {
    auto t = std::make_shared<engine::Texture>(4, 4);
    t->Fill({255, 255, 255, 255});
    return t;
}

}  // namespace

// Relies on the button having a child at Image/cost with a Text on it; without one the price is
// left unset and a warning is logged.
void UiUtils::SetUpCost(engine::GameObject* button, std::int32_t value) {
    if (!button) return;
    engine::GameObject* cost = button->Find("Image/cost");
    auto* text = cost ? cost->GetComponent<engine::Text>() : nullptr;
    if (!text) {
        engine::Log::Warning("No price text at Image/cost under " + button->name());
        return;
    }
    text->SetText(std::to_string(value));
}

void UiUtils::DisableButton(engine::Button* button) {
    if (!button) return;
    if (auto* a = button->GetComponent<engine::Animation>()) a->Play("FadeOut");
    button->SetInteractable(false);
    if (auto* g = ButtonGraphic(button)) {
        engine::Color c = g->color();
        // The threshold makes repeated calls harmless: 1.0 drops to 0.5, and a second call leaves
        // 0.5 alone.
        if (c.a > 0.9f) c.a -= 0.5f;
        g->SetColor(c);
    }
}

void UiUtils::EnableButton(engine::Button* button) {
    if (!button) return;
    if (auto* a = button->GetComponent<engine::Animation>()) a->Play("FadeIn");
    button->SetInteractable(true);
    if (auto* g = ButtonGraphic(button)) {
        engine::Color c = g->color();
        // The counterpart of the step in DisableButton: 0.5 returns to 1.0 and 1.0 stays. An alpha
        // between the two limits, such as 0.7, is changed by neither method.
        if (c.a <= 0.5f) c.a += 0.5f;
        g->SetColor(c);
    }
}

std::shared_ptr<engine::Prefab> UiUtils::CreateFromTemplate(const std::string& name) {
    return CreateFromTemplate(std::vector<std::string>{name});
}

// The parts are joined with slashes under kTemplateFolder, so {"a", "b"} loads "a/b" from there.
std::shared_ptr<engine::Prefab> UiUtils::CreateFromTemplate(const std::vector<std::string>& path) {
    std::string full = kTemplateFolder;
    for (const auto& part : path) full += "/" + part;
    auto prefab = engine::Prefab::Load(full);
    // A scene found under that name is no template; callers get null, just as when loading returns
    // nothing.
    if (prefab && prefab->isScene()) return nullptr;
    return prefab;
}

// Longer side over shorter, so turning the device does not change it: 1080 × 1920 and 1920 × 1080
// both give about 1.78. A side of zero gives 1 instead of a division by zero.
float UiUtils::GetScreenRatio() {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    const float shorter = std::min(w, h);
    return shorter > 0 ? std::max(w, h) / shorter : 1.f;
}

std::shared_ptr<engine::Texture> UiUtils::DuplicateTexture(const engine::Texture& source) {
    // Textures here live in main memory and are always readable: a copy is the
    // readable duplicate.
    return source.Copy();
}

// Each quadrant samples its picture straight into the target, a row at a time:
// a picture 180 wide or high is taken as it is (alpha kept), any other is
// point-sampled to 180 × 180 and comes out opaque.
std::shared_ptr<engine::Sprite> UiUtils::CombineFourPictures(const std::vector<std::shared_ptr<engine::Sprite>>& pictures) {
    // Holds the source position for each target column and row, worked out once so that the copy
    // loop needs only lookups.
    struct Part {
        std::shared_ptr<engine::Texture> texture;
        bool asIs = false;
        int xs[kQuadrant];  // source column of each target column
        int ys[kQuadrant];  // source row (from the bottom) of each target row
    };
    Part parts[4];
    for (size_t i = 0; i < 4; ++i) {
        // Fewer than four pictures are allowed: missing or null entries become white quadrants,
        // and entries after the fourth are ignored.
        const std::shared_ptr<engine::Sprite> picture = i < pictures.size() ? pictures[i] : nullptr;
        Part& p = parts[i];
        p.texture = picture && picture->texture() ? picture->texture() : WhiteTexture();
        const int w = p.texture->width(), h = p.texture->height();
        // One matching side is enough. A picture 180 wide and 100 high is not stretched: target
        // rows 100 to 179 repeat its row 99.
        p.asIs = w == kQuadrant || h == kQuadrant;
        // A picture 90 wide has a ratio of 0.5, so target column 100 reads source column 50.
        const float rx = static_cast<float>(w) / kQuadrant, ry = static_cast<float>(h) / kQuadrant;
        for (int k = 0; k < kQuadrant; ++k) {
            // As it is, reads past an edge repeat the edge; the same clamp holds for sampling.
            p.xs[k] = std::clamp(p.asIs ? k : static_cast<int>(rx * k), 0, std::max(0, w - 1));
            p.ys[k] = std::clamp(p.asIs ? k : static_cast<int>(ry * k), 0, std::max(0, h - 1));
        }
    }

    constexpr int kSide = 2 * kQuadrant;
    auto result = std::make_shared<engine::Texture>(kSide, kSide);
    auto& out = result->MutableRawData();
    for (int y = 0; y < kSide; ++y) {
        // y counts from the bottom while memory starts at the top, so y = 0 is written to the last
        // stored row, 359.
        unsigned char* row = out.data() + static_cast<size_t>(kSide - 1 - y) * kSide * 4;  // rows stored top-down
        for (int half = 0; half < 2; ++half) {
            // The pictures go bottom left, bottom right, top left, top right, in the order of the
            // list.
            const Part& p = parts[half + (y >= kQuadrant ? 2 : 0)];
            const engine::Texture& t = *p.texture;
            unsigned char* dst = row + static_cast<size_t>(half) * kQuadrant * 4;
            // The tables hold 0 for an empty texture, and even that pixel does not exist, so the
            // quadrant is filled with opaque black.
            if (t.width() <= 0 || t.height() <= 0) {
                for (int x = 0; x < kQuadrant; ++x, dst += 4) dst[0] = dst[1] = dst[2] = 0, dst[3] = 255;
                continue;
            }
            const int bpp = t.BytesPerPixel();
            const int sy = p.ys[y % kQuadrant];
            // The source is stored top-down as well, so its row is flipped in the same way.
            const unsigned char* src = t.RawData().data() + static_cast<size_t>(t.height() - 1 - sy) * t.width() * bpp;
            const bool keepAlpha = p.asIs && bpp == 4;
            for (int x = 0; x < kQuadrant; ++x, dst += 4) {
                const unsigned char* s = src + static_cast<size_t>(p.xs[x]) * bpp;
                dst[0] = s[0];
                dst[1] = s[1];
                dst[2] = s[2];
                dst[3] = keepAlpha ? s[3] : 255;
            }
        }
    }
    return engine::Sprite::FromTexture(result, {0.5f, 0.5f});
}

void UiUtils::LoadScene(int index) { engine::SceneManager::LoadScene(index); }

void UiUtils::LoadHome() {
    // The menu reopens the region list it was left on; a button called Home means home.
    engine::PlayerPrefs::DeleteKey("lastCat");
    // The key is deleted before this call so that the menu no longer finds it when it opens.
    engine::SceneManager::LoadScene(0);
}

// The new state comes from the current switch and not from the button, whose look is not changed
// here.
void UiUtils::ToggleMusic(engine::Button*) { SetMusicOn(!MusicOn()); }

void UiUtils::ToggleMusic(engine::Button*, bool state) { SetMusicOn(state); }

void UiUtils::ToggleSounds(engine::Button*) { SetSoundsOn(!SoundsOn()); }

void UiUtils::ToggleSounds(engine::Button*, bool state) { SetSoundsOn(state); }

// Searches by tag on each call, so no pointer is kept here across a scene change.
engine::GameObject* UiUtils::getRootTransform() { return engine::GameObject::FindWithTag("main_canvas"); }

}  // namespace quiz
