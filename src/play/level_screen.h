#pragma once
// What the question modes ask of the level screen (LevelFrontendController
// implements it), so a mode depends on this and not on the screen: the picture,
// the lines under it, the hints button and the step after a right answer.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

namespace quiz {

class LevelScreen {
public:
    // The thin neutral line around every flag picture.
    static constexpr float kFlagOutline = 4.f;
    static constexpr engine::Color kFlagOutlineColor{0.54f, 0.58f, 0.65f, 1};

    // The level screen behind `part` (the session's parts.levelScreen), null without one.
    static LevelScreen* Of(const engine::Ref<engine::Component>& part) { return dynamic_cast<LevelScreen*>(part.get()); }

    // The question picture: the flag of `country`.
    virtual void ChangeImage(const std::string& country) = 0;
    // The line under the picture.
    virtual void ChangeImageDesc(const std::string& text) = 0;
    // Hides the question picture and keeps it from zooming: it would give the answer away.
    virtual void HidePicture() = 0;
    // The country name the Country mode asks about.
    virtual void ShowCountryName(const std::string& name) = 0;
    // Shows or hides the line under the picture.
    virtual void ShowTextArea(bool shown) = 0;
    virtual engine::GameObject* HintsButtonObject() const = 0;
    // After a right answer: the win popup, or the next question, `seconds` later.
    virtual void FinishLevel(float seconds) = 0;

protected:
    ~LevelScreen() = default;
};

}  // namespace quiz
