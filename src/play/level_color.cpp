/*
 * Paints the image once in Start from the session's level colour, keeps that colour in memoColor,
 * and in Update moves the image's current colour toward a goal while transitionProgress is
 * positive. The goal is memoColor or a palette slot.
 */
#include "play/level_color.h"

#include <algorithm>

#include "core/base_theme_color.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "play/level_frontend_controller.h"
#include "play/play_session.h"

namespace quiz {

void LevelColor::Describe(engine::Fields& f) {
    f.Field("applyTransparency", &LevelColor::applyTransparency);
    f.Field("applyLight", &LevelColor::applyLight);
    f.Field("transitionTarget", &LevelColor::transitionTarget);
    f.Field("transitionProgress", &LevelColor::transitionProgress);
}
ENGINE_COMPONENT(LevelColor);

engine::Color LevelColor::StartColor(engine::Color level, float transparency, float light) {
    engine::Color c = level;
    // Zero is a real value here and makes the image fully transparent; a negative one keeps the
    // level colour's own alpha.
    if (transparency >= 0) c.a = transparency;
    if (light > 0) {
        c.r += light;
        c.g += light;
        c.b += light;
    }
    return c;
}

engine::Color LevelColor::Step(engine::Color current, engine::Color goal, float progress) {
    // Red from 0.2 toward 1.0 with progress 0.25 goes to 0.4, then to 0.55: steps shrink as the
    // goal nears. The clamp prevents overshooting.
    const float t = std::clamp(progress, 0.f, 1.f);
    return {current.r + (goal.r - current.r) * t, current.g + (goal.g - current.g) * t,
            current.b + (goal.b - current.b) * t, current.a + (goal.a - current.a) * t};
}

void LevelColor::Start() {
    Image = GetComponent<engine::Image>();
    memoColor = StartColor(PlaySession::Of(*gameObject()).question.levelColor, applyTransparency, applyLight);
    if (Image) Image->SetColor(memoColor);
}

void LevelColor::Update() {
    if (transitionProgress <= 0 || !Image) return;
    engine::Color goal = memoColor;
    if (static_cast<int>(transitionTarget) >= 0) {
        auto palette = BaseThemeColor::PaletteColor(transitionTarget, applyTransparency);
        if (!palette) {
            engine::Log::Warning("There is no such theme color: transitionTarget");
            return;
        }
        goal = *palette;
    }
    const engine::Color c = Image->color();
    const float dr = c.r - goal.r, dg = c.g - goal.g, db = c.b - goal.b, da = c.a - goal.a;
    // Steps alone would only creep closer, so a squared distance below 1e-10 counts as arrived and
    // the image is left untouched.
    if (dr * dr + dg * dg + db * db + da * da < 1e-10f) return;
    Image->SetColor(Step(c, goal, transitionProgress));
}

}  // namespace quiz
