#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/result.h"

namespace engine {
class EngineLoop;
class GameObject;

namespace testing {

// What taps, drags, keys and screenshots go through. The UI and render layers
// provide the real one; without it these answer "not available".
class InputDriver {
public:
    virtual ~InputDriver() = default;
    // A tap at the target's centre moved by `offset` (canvas units).
    virtual Status Tap(GameObject* target, Vec2 offset) = 0;
    virtual Status Drag(GameObject* target, Vec2 delta) = 0;
    // Turns the mouse wheel by `notches` with the pointer at the target's centre
    // moved by `offset` (canvas units): zooming a map at a place.
    virtual Status Wheel(GameObject*, Vec2 /*offset*/, float /*notches*/) {
        return Status::Fail("wheel is not available with this input driver");
    }
    virtual Status Key(const std::string& name) = 0;
    virtual Status Screenshot(const std::string& path) = 0;
    // Whether a tap at the target's centre would reach it (nothing covers it).
    virtual Status Reachable(GameObject* target) = 0;
};

// Drives the engine frame by frame for scene tests and automation scripts.
//
// PATHs are "/"-separated object names from a scene root or a kept object;
// "#tag" (alone or as the first part) starts at the first object with that tag;
// "[i]" picks the i-th of same-named siblings.
// The axis-aligned rectangle an active UI object covers on the canvas, in
// canvas units (origin bottom-left); nullopt for an inactive or non-UI object.
std::optional<Rect> CanvasRectOf(const GameObject* o);

class Harness {
public:
    struct Options {
        std::string backend = "null";
        int width = 540;
        int height = 960;
        std::uint32_t seed = 1;
        std::string dataDir;  // empty: whatever the environment says
    };

    // Starts an engine of its own: manual clock (1/60 s frames), no scene loaded.
    Harness();
    explicit Harness(const Options& options);
    // Drives an engine that is already running (the app's --script); it stays up.
    explicit Harness(EngineLoop& running);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    EngineLoop& loop() { return *loop_; }
    bool ok() const { return initError_.empty(); }
    const std::string& initError() const { return initError_; }

    void LoadScene(int index);
    // Runs frames until `seconds` of unscaled time have passed (at least one frame
    // for any positive time), or until the app quits.
    void Step(float seconds);
    void StepFrames(int frames);
    // Runs frames until done() answers true or `timeoutSeconds` pass; returns done().
    bool StepUntil(const std::function<bool()>& done, float timeoutSeconds);
    // Steps until nothing loads and the picture has not changed for
    // EngineLoop::kQuietFrames frames in a row; false after the time-out.
    bool StepUntilSettled(float timeoutSeconds);

    GameObject* Find(std::string_view path) const;
    // The texts the object's components show, joined by a space; empty when the
    // object is missing or shows none.
    std::string Text(std::string_view path) const;
    std::string Text(const GameObject* object) const;
    std::optional<bool> Interactable(const GameObject* object) const;
    // Interactable, active, and not covered by anything a tap would hit first (a
    // loading cover, a popup): what a player could use right now.
    bool Usable(GameObject* object) const;

    Status Tap(std::string_view path, float dx = 0, float dy = 0);
    Status Drag(std::string_view path, float dx, float dy);
    Status Wheel(std::string_view path, float dx, float dy, float notches);
    Status Key(const std::string& name);
    Status Screenshot(const std::string& file);
    // Every object: path, active state, components, texts, interactable state,
    // and for an active UI object its rectangle after layout as
    // rect=x,y,WxH in canvas units (origin at the bottom-left of the 1080 x 1920
    // canvas), so targets and gaps can be measured from outside the game.
    std::string DumpTree() const;

    // Log lines of this run: since the harness started its engine, or since the
    // app started when it drives a running one.
    bool LogContains(std::string_view text) const;
    std::string LastLogLine() const;

    void SetInputDriver(std::unique_ptr<InputDriver> driver) { driver_ = std::move(driver); }
    // The UI layer installs its driver for every harness made from then on.
    static void SetInputDriverFactory(std::function<std::unique_ptr<InputDriver>()> factory);

private:
    Status Target(std::string_view path, GameObject*& out) const;

    std::unique_ptr<EngineLoop> owned_;
    EngineLoop* loop_ = nullptr;
    std::unique_ptr<InputDriver> driver_;
    LogCapture logs_;
    std::string initError_;
};

}  // namespace testing
}  // namespace engine
