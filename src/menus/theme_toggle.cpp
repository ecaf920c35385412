/*
 * Holds the theme as one blend position, 0 for light and 1 for dark, and pushes it to ThemeStyle
 * and the listed widgets together. Start applies the stored choice without a blend. ToggleTheme
 * flips and stores the flag, then starts SmoothTransition, which walks the position to its new end
 * frame by frame through ApplyAt. Sprites can't be mixed by colour, so the pairs are handled
 * apart: fade out, swap, fade in.
 */
#include "menus/theme_toggle.h"

#include <nlohmann/json.hpp>

#include "presentation/theme_style.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/storage/player_prefs.h"

namespace engine {

// An object with "image" (a reference), "lightSprite" and "darkSprite" (sprite paths).
template <>
struct FieldType<quiz::ThemeSpritePair> {
    static void Read(const FieldValue& v, quiz::ThemeSpritePair& out, FieldReader& r) {
        if (!v.IsObject()) {
            r.Fail("expected an object, found " + v.Dump());
            return;
        }
        const auto& j = v.raw();
        // A missing key leaves that member as it was. A pair without an image is accepted here and
        // skipped wherever the pairs are used.
        if (j.contains("image")) FieldType<Ref<Image>>::Read(FieldValue(j["image"]), out.image, r);
        if (j.contains("lightSprite")) FieldType<std::shared_ptr<Sprite>>::Read(FieldValue(j["lightSprite"]), out.lightSprite, r);
        if (j.contains("darkSprite")) FieldType<std::shared_ptr<Sprite>>::Read(FieldValue(j["darkSprite"]), out.darkSprite, r);
    }
    static void Copy(const quiz::ThemeSpritePair& src, quiz::ThemeSpritePair& dst, const CloneMap& map) {
        // The image reference is copied through the clone map because it points at an object that
        // may itself be cloned. The sprites are shared pointers, so both pairs use the same ones.
        FieldType<Ref<Image>>::Copy(src.image, dst.image, map);
        dst.lightSprite = src.lightSprite;
        dst.darkSprite = src.darkSprite;
    }
};

}  // namespace engine

namespace quiz {

void ThemeToggle::Describe(engine::Fields& f) {
    f.Field("lightThemeFontColor", &ThemeToggle::lightThemeFontColor);
    f.Field("darkThemeFontColor", &ThemeToggle::darkThemeFontColor);
    f.Field("lightThemeBackgroundColor", &ThemeToggle::lightThemeBackgroundColor);
    f.Field("darkThemeBackgroundColor", &ThemeToggle::darkThemeBackgroundColor);
    f.Field("themeSpritePairs", &ThemeToggle::themeSpritePairs);
    f.Field("imagesToChangeColors", &ThemeToggle::imagesToChangeColors);
    f.Field("textsToChangeColor", &ThemeToggle::textsToChangeColor);
    f.Field("backgroundImage", &ThemeToggle::backgroundImage);
    f.Field("backgroundImageCategories", &ThemeToggle::backgroundImageCategories);
    f.Field("lightThemeImageColor", &ThemeToggle::lightThemeImageColor);
    f.Field("darkThemeImageColor", &ThemeToggle::darkThemeImageColor);
}
ENGINE_COMPONENT(ThemeToggle);

void ThemeToggle::Awake() {
    instance_ = this;
    // Before anything is drawn: the menu's first frame is already in the stored theme.
    ThemeStyle::Install();
}

void ThemeToggle::OnDestroy() {
    // If another ThemeToggle has already run Awake, the pointer is its own by now and has to stay.
    if (instance_.get() == this) instance_.reset();
}

void ThemeToggle::Start() {
    isDarkTheme = ThemeStyle::StoredDark();
    ThemeStyle::SetAmount(isDarkTheme ? 1.f : 0.f);
    for (auto& pair : themeSpritePairs) {
        if (!pair.image) continue;
        pair.image->SetSprite(isDarkTheme ? pair.darkSprite : pair.lightSprite);
        pair.image->SetColor({1, 1, 1, 1});
    }
    ApplyAt(isDarkTheme ? 1.f : 0.f);
}

void ThemeToggle::ApplyAt(float t) {
    // Colours are mixed from the two fixed ends and not from what is on screen, so repeated calls
    // don't drift. With the default image colours 1 and 0.5, t = 0.5 gives 0.75.
    for (auto& image : imagesToChangeColors)
        if (image) image->SetColor(engine::Color::Lerp(lightThemeImageColor, darkThemeImageColor, t));
    for (auto& text : textsToChangeColor)
        if (text) text->SetColor(engine::Color::Lerp(lightThemeFontColor, darkThemeFontColor, t));
    const engine::Color background = engine::Color::Lerp(lightThemeBackgroundColor, darkThemeBackgroundColor, t);
    if (backgroundImage) backgroundImage->SetColor(background);
    if (backgroundImageCategories) backgroundImageCategories->SetColor(background);
}

void ThemeToggle::ToggleTheme() {
    isDarkTheme = !isDarkTheme;
    // Stored before the blend starts, so quitting halfway still brings back the chosen theme.
    engine::PlayerPrefs::SetInt("theme", isDarkTheme ? 1 : 0);
    (void)engine::PlayerPrefs::Save();
    // Two running blends would write different positions to the same widgets in one frame.
    if (transitioning_) StopRoutine(transition_);
    // A second switch while the first still blends turns back from where the
    // screen is now, so nothing jumps.
    transition_ = StartRoutine(SmoothTransition(ThemeStyle::Amount(), isDarkTheme ? 1.f : 0.f));
}

engine::Routine ThemeToggle::SmoothTransition(float from, float to) {
    transitioning_ = true;
    std::vector<engine::Color> noted;
    // Index i here belongs to pair i, so a pair without an image still gets an entry. The noted
    // tint is kept through the fade and its alpha replaced.
    for (auto& pair : themeSpritePairs) noted.push_back(pair.image ? pair.image->color() : engine::Color{1, 1, 1, 1});
    const bool toDark = to > from;
    float elapsed = 0.f;
    bool swapped = false;
    while (elapsed < kTransitionSeconds) {
        const float k = engine::Clamp01(elapsed / kTransitionSeconds);
        // A turned-back blend takes the full time as well: from 0.6 to 0, k = 0.5 gives t = 0.3.
        const float t = from + (to - from) * k;
        ThemeStyle::SetAmount(t);
        ApplyAt(t);
        // The old sprite fades out over the first half, the new one in over the second.
        for (std::size_t i = 0; i < themeSpritePairs.size(); ++i) {
            auto& pair = themeSpritePairs[i];
            if (!pair.image) continue;
            if (!swapped && k >= 0.5f) pair.image->SetSprite(toDark ? pair.darkSprite : pair.lightSprite);
            engine::Color c = noted[i];
            // Alpha is 0.5 at k = 0.25, 0 at k = 0.5 where the sprite changes, and 0.5 again at k
            // = 0.75.
            c.a = k < 0.5f ? 1.f - 2.f * k : 2.f * k - 1.f;
            pair.image->SetColor(c);
        }
        // Set after the inner loop, so all pairs swap in the same frame.
        if (k >= 0.5f) swapped = true;
        elapsed += engine::Time::unscaledDeltaTime();
        co_await engine::NextFrame{};
    }
    ThemeStyle::SetAmount(to);
    ApplyAt(to);
    // One long frame can jump past the second half: 0.2 s plus a 0.4 s frame ends the loop before
    // the swap. The final sprite and full alpha are therefore set here in any case.
    for (std::size_t i = 0; i < themeSpritePairs.size(); ++i) {
        auto& pair = themeSpritePairs[i];
        if (!pair.image) continue;
        pair.image->SetSprite(toDark ? pair.darkSprite : pair.lightSprite);
        engine::Color c = pair.image->color();
        c.a = 1.f;
        pair.image->SetColor(c);
    }
    transitioning_ = false;
}

}  // namespace quiz
