#include "core/ui_utils.h"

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

constexpr int kQuadrant = 180;

engine::Graphic* ButtonGraphic(engine::Button* button) {
    if (auto* g = button->targetGraphic()) return g;
    return button->GetComponent<engine::Image>();
}

std::shared_ptr<engine::Texture> WhiteTexture() {
    auto t = std::make_shared<engine::Texture>(4, 4);
    t->Fill({255, 255, 255, 255});
    return t;
}

}  // namespace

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
        if (c.a <= 0.5f) c.a += 0.5f;
        g->SetColor(c);
    }
}

std::shared_ptr<engine::Prefab> UiUtils::CreateFromTemplate(const std::string& name) {
    return CreateFromTemplate(std::vector<std::string>{name});
}

std::shared_ptr<engine::Prefab> UiUtils::CreateFromTemplate(const std::vector<std::string>& path) {
    std::string full = kTemplateFolder;
    for (const auto& part : path) full += "/" + part;
    auto prefab = engine::Prefab::Load(full);
    if (prefab && prefab->isScene()) return nullptr;
    return prefab;
}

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

std::shared_ptr<engine::Sprite> UiUtils::CombineFourPictures(const std::vector<std::shared_ptr<engine::Sprite>>& pictures) {
    std::shared_ptr<engine::Texture> parts[4];
    for (size_t i = 0; i < 4; ++i) {
        const std::shared_ptr<engine::Sprite> picture = i < pictures.size() ? pictures[i] : nullptr;
        std::shared_ptr<engine::Texture> source = picture && picture->texture() ? picture->texture() : WhiteTexture();
        auto copy = DuplicateTexture(*source);
        if (copy->width() == kQuadrant || copy->height() == kQuadrant) {
            parts[i] = copy;
            continue;
        }
        auto rgb = std::make_shared<engine::Texture>(copy->width(), copy->height(), engine::TextureFormat::RGB24);
        rgb->SetPixels32(copy->GetPixels32());
        TextureScaler::Point(*rgb, kQuadrant, kQuadrant);
        parts[i] = rgb;
    }
    if (parts[0]->width() <= 0 || parts[0]->height() <= 0)
        return pictures.empty() ? nullptr : pictures.front();

    auto result = std::make_shared<engine::Texture>(2 * kQuadrant, 2 * kQuadrant);
    for (int y = 0; y < 2 * kQuadrant; ++y) {
        for (int x = 0; x < 2 * kQuadrant; ++x) {
            const int q = (x >= kQuadrant ? 1 : 0) + (y >= kQuadrant ? 2 : 0);
            result->SetPixel32(x, y, parts[q]->GetPixel32(x % kQuadrant, y % kQuadrant));
        }
    }
    result->Apply();
    return engine::Sprite::FromTexture(result, {0.5f, 0.5f});
}

void UiUtils::ToggleSoundsAndMusic(engine::Button*) {
    const bool on = !(SoundsOn() || MusicOn());
    SetSoundsOn(on);
    SetMusicOn(on);
}

void UiUtils::LoadScene(int index) { engine::SceneManager::LoadScene(index); }

void UiUtils::ToggleMusic(engine::Button*) { SetMusicOn(!MusicOn()); }

void UiUtils::ToggleMusic(engine::Button*, bool state) { SetMusicOn(state); }

void UiUtils::ToggleSounds(engine::Button*) { SetSoundsOn(!SoundsOn()); }

void UiUtils::ToggleSounds(engine::Button*, bool state) { SetSoundsOn(state); }

engine::GameObject* UiUtils::getRootTransform() { return engine::GameObject::FindWithTag("main_canvas"); }

}  // namespace quiz
