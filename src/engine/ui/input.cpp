/*
 * Queues raw key, mouse and touch input as it is posted and turns it into a stable picture of one
 * frame. The Post functions only append to a shared queue. BeginFrame drops the previous frame's
 * edges, then replays the queue in order, updating the state and passing pointer events to
 * EventSystem in canvas units. The getters read that state, so their answers change when
 * BeginFrame or Reset runs, not at the moment of posting. The state is shared and unlocked, so
 * calls belong on one thread.
 */
#include "engine/ui/input.h"

#include <algorithm>
#include <map>
#include <set>
#include <variant>

#include "engine/render/camera.h"
#include "engine/ui/event_system.h"

namespace engine {
namespace {

struct KeyEv { std::string name; bool down; };
struct ButtonEv { int button; bool down; Vec2 pos; };
struct MoveEv { Vec2 pos; };
struct WheelEv { Vec2 delta; };
struct TouchEv { int finger; TouchPhase phase; Vec2 pos; };
using Ev = std::variant<KeyEv, ButtonEv, MoveEv, WheelEv, TouchEv>;

// held and buttons last across frames; down, up, buttonsDown, buttonsUp and wheel describe one
// frame and are cleared when the next BeginFrame starts.
struct InputState {
    std::vector<Ev> posted;
    std::set<std::string> held, down, up;
    bool buttons[3] = {false, false, false};
    bool buttonsDown[3] = {false, false, false};
    bool buttonsUp[3] = {false, false, false};
    Vec2 mouse;
    Vec2 wheel;
    std::map<int, Touch> touches;
};
// Built on first use, so a call made during static initialisation still finds it ready.
InputState& S() {
    static InputState s;
    return s;
}

// Touches pass their finger id as the pointer id; -1 keeps the mouse apart from fingers numbered
// from 0 up.
constexpr int kMousePointer = -1;

}  // namespace

bool Input::GetKey(const std::string& name) { return S().held.count(name) != 0; }
bool Input::GetKeyDown(const std::string& name) { return S().down.count(name) != 0; }
bool Input::GetKeyUp(const std::string& name) { return S().up.count(name) != 0; }
bool Input::anyKeyDown() {
    auto& s = S();
    return !s.down.empty() || s.buttonsDown[0] || s.buttonsDown[1] || s.buttonsDown[2];
}

Vec2 Input::mousePosition() { return S().mouse; }
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && S().buttons[b]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && S().buttonsDown[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && S().buttonsUp[b]; }
Vec2 Input::mouseScrollDelta() { return S().wheel; }

int Input::touchCount() { return static_cast<int>(S().touches.size()); }
// The map is sorted by finger id, so the index follows ids and not arrival: with fingers 3 and 7
// down, index 0 is finger 3. An index out of range gives a default Touch.
Touch Input::GetTouch(int index) {
    auto& t = S().touches;
    if (index < 0 || index >= static_cast<int>(t.size())) return {};
    return std::next(t.begin(), index)->second;
}

Vec2 Input::ScreenToCanvas(Vec2 screen) { return Camera::WorldToCanvas(Camera::ScreenToWorldPoint(screen)); }
Vec2 Input::CanvasToScreen(Vec2 canvas) { return Camera::WorldToScreenPoint(Camera::CanvasToWorld(canvas)); }

const std::vector<std::string>& Input::KeyNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n = {"escape", "return", "backspace", "space", "tab", "left", "right", "up", "down"};
        for (int i = 1; i <= 12; ++i) n.push_back("f" + std::to_string(i));
        for (char c = 'a'; c <= 'z'; ++c) n.emplace_back(1, c);
        for (char c = '0'; c <= '9'; ++c) n.emplace_back(1, c);
        return n;
    }();
    return names;
}

bool Input::IsKeyName(const std::string& name) {
    const auto& names = KeyNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

void Input::PostKeyDown(const std::string& name) { S().posted.push_back(KeyEv{name, true}); }
void Input::PostKeyUp(const std::string& name) { S().posted.push_back(KeyEv{name, false}); }
void Input::PostMouseButton(int button, bool down, Vec2 screen) { S().posted.push_back(ButtonEv{button, down, screen}); }
void Input::PostMouseMove(Vec2 screen) { S().posted.push_back(MoveEv{screen}); }
void Input::PostMouseWheel(Vec2 delta) { S().posted.push_back(WheelEv{delta}); }
void Input::PostTouch(int fingerId, TouchPhase phase, Vec2 screen) {
    S().posted.push_back(TouchEv{fingerId, phase, screen});
}

void Input::BeginFrame() {
    auto& s = S();
    s.down.clear();
    s.up.clear();
    for (int i = 0; i < 3; ++i) s.buttonsDown[i] = s.buttonsUp[i] = false;
    s.wheel = {0, 0};
    // Touches that ended last frame are gone; the rest are stationary until they move.
    for (auto it = s.touches.begin(); it != s.touches.end();) {
        if (it->second.phase == TouchPhase::Ended || it->second.phase == TouchPhase::Canceled) {
            it = s.touches.erase(it);
        } else {
            it->second.phase = TouchPhase::Stationary;
            it->second.deltaPosition = {0, 0};
            ++it;
        }
    }
    std::vector<Ev> events;
    // Swapped out before the replay: input posted by a handler lands in the emptied queue and
    // waits for the next frame, and the loop's iterators stay valid.
    events.swap(s.posted);
    for (const Ev& ev : events) {
        if (auto* k = std::get_if<KeyEv>(&ev)) {
            if (k->down) {
                // A repeated key-down finds the name already in held and makes no second edge. A
                // press and release in one batch leaves the name in both down and up, but not in
                // held.
                if (s.held.insert(k->name).second) s.down.insert(k->name);
            } else if (s.held.erase(k->name)) {
                s.up.insert(k->name);
            }
        } else if (auto* b = std::get_if<ButtonEv>(&ev)) {
            if (b->button < 0 || b->button >= 3) continue;
            s.mouse = b->pos;
            // The position above is taken even when the button state is unchanged, but a repeated
            // state makes no edge and no pointer event.
            if (b->down == s.buttons[b->button]) continue;
            s.buttons[b->button] = b->down;
            (b->down ? s.buttonsDown : s.buttonsUp)[b->button] = true;
            // Just the left button drives the UI; the other two can only be polled.
            if (b->button == 0) {
                if (b->down) {
                    EventSystem::ProcessPointerDown(kMousePointer, ScreenToCanvas(b->pos));
                } else {
                    EventSystem::ProcessPointerUp(kMousePointer, ScreenToCanvas(b->pos));
                }
            }
        } else if (auto* m = std::get_if<MoveEv>(&ev)) {
            s.mouse = m->pos;
            EventSystem::ProcessPointerMove(kMousePointer, ScreenToCanvas(m->pos));
        } else if (auto* w = std::get_if<WheelEv>(&ev)) {
            s.wheel = s.wheel + w->delta;
            // The wheel total is summed for polling, while EventSystem gets each delta by itself,
            // at the mouse position reached so far in the replay.
            EventSystem::ProcessScroll(ScreenToCanvas(s.mouse), w->delta);
        } else if (auto* t = std::get_if<TouchEv>(&ev)) {
            Touch& touch = s.touches[t->finger];
            touch.fingerId = t->finger;
            // Must run before position is overwritten, as it subtracts the old one. A new touch
            // has no earlier position, so its delta is zero.
            touch.deltaPosition = t->phase == TouchPhase::Began ? Vec2{0, 0} : t->pos - touch.position;
            touch.position = t->pos;
            touch.phase = t->phase;
            const Vec2 c = ScreenToCanvas(t->pos);
            if (t->phase == TouchPhase::Began) EventSystem::ProcessPointerDown(t->finger, c);
            else if (t->phase == TouchPhase::Moved) EventSystem::ProcessPointerMove(t->finger, c);
            else if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled)
                EventSystem::ProcessPointerUp(t->finger, c);
        }
    }
}

void Input::Reset() {
    auto& s = S();
    // Input posted for the first frame of a new run stays.
    std::vector<Ev> posted = std::move(s.posted);
    // The queue was moved out above because this assignment replaces the whole state, queue
    // included.
    s = InputState{};
    s.posted = std::move(posted);
    EventSystem::Reset();
}

}  // namespace engine
