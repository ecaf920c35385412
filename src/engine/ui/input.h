#pragma once
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;  // screen pixels, origin bottom-left
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

// Keys, mouse and touches as of this frame. Key names are lower case: "escape"
// (the device back key), "return", "space", "backspace", "a", "left" ...
// Positions are window pixels with the origin at the bottom-left.
class Input {
public:
    static bool GetKey(const std::string& name);
    static bool GetKeyDown(const std::string& name);  // went down this frame
    static bool GetKeyUp(const std::string& name);
    static bool anyKeyDown();
    // The names a key can have: the named keys (escape, return, backspace, space,
    // tab, left, right, up, down, f1 … f12), then the letters a … z and digits 0 … 9.
    static const std::vector<std::string>& KeyNames();
    static bool IsKeyName(const std::string& name);

    static Vec2 mousePosition();
    static bool GetMouseButton(int button);      // 0 left, 1 right, 2 middle
    static bool GetMouseButtonDown(int button);  // this frame
    static bool GetMouseButtonUp(int button);
    static Vec2 mouseScrollDelta();

    static int touchCount();
    static Touch GetTouch(int index);
    static bool touchSupported() { return true; }

    // Window pixels <-> canvas units of the letterboxed reference screen.
    static Vec2 ScreenToCanvas(Vec2 screen);
    static Vec2 CanvasToScreen(Vec2 canvas);

    // Backends and test drivers post raw input; it takes effect at the next input phase.
    static void PostKeyDown(const std::string& name);
    static void PostKeyUp(const std::string& name);
    static void PostMouseButton(int button, bool down, Vec2 screen);
    static void PostMouseMove(Vec2 screen);
    static void PostMouseWheel(Vec2 delta);
    static void PostTouch(int fingerId, TouchPhase phase, Vec2 screen);

    // Engine: applies what was posted and feeds the event system (the input phase).
    static void BeginFrame();
    static void Reset();
};

}  // namespace engine
