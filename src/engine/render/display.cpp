/*
 * Connects the engine loop to SDL. Install registers a "window" and a "software" backend and adds
 * the input, animation, layout and render steps that run in the loop. Window events become Input
 * posts, the UI items become a DrawList, and the damage tracker compares that list with the last
 * one to choose between drawing nothing, some rectangles or the whole picture. All of this shares
 * one DisplayState, reached through D(). Screenshots and the test harness's simulated taps and
 * keys go through the same frame building and input posts.
 */
#include "engine/render/display.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/anim/tween.h"
#include "engine/core/application.h"
#include "engine/core/engine_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/damage_tracker.h"
#include "engine/render/renderer.h"
#include "engine/storage/files.h"
#include "engine/testing/harness.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input.h"
#include "engine/ui/keyboard_navigation.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_tree.h"

namespace engine {
namespace {

// Whatever outlives a single frame. The renderer may exist without a window (off-screen drawing),
// but a window without a renderer lasts only while StartWindow is still running.
struct DisplayState {
    std::string backend = "null";
    std::unique_ptr<Renderer> renderer;
    SDL_Window* window = nullptr;
    bool videoStarted = false;
    // Counts pictures actually drawn, not loop frames: an unchanged frame adds nothing here.
    // partialFrames is the share of them that redrew only rectangles.
    std::uint64_t frames = 0;
    std::uint64_t partialFrames = 0;
    const EngineLoop* lastLoop = nullptr;
    std::uint64_t lastLoopFrames = 0;
    DrawList list;
    // What the last drawn frame showed: the same picture again is not drawn, and
    // a changed one redraws only the places that changed.
    DamageTracker damage;
    // What the last frame changed: everything, or these places.
    bool changedAll = true;
    // Means something only while changedAll is false. It is a copy, because the tracker's own
    // Frame is a member that its next Update fills again.
    std::vector<PixelRect> changed;
    std::uint64_t shownSignature = 0;
    bool redraw = true;  // the window was exposed or resized, or nothing was drawn yet
    // Set once by Install through SDL_RegisterEvents, and used to tell our own wake-ups from real
    // input.
    std::uint32_t wakeEvent = 0;
};
// Built on first use and kept until the process ends, so the captureless lambdas and plain
// function pointers given to the loop can all reach it.
DisplayState& D() {
    static DisplayState d;
    return d;
}

// The size flows in opposite directions. With a window the renderer's output decides and Screen
// follows; off-screen, Screen decides and the renderer is resized to it.
void SyncScreenSize() {
    auto& d = D();
    if (d.window && d.renderer) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(d.renderer->sdl(), &w, &h);
        // A failed query leaves 0 by 0, which is ignored so Screen keeps its last usable size.
        if (w > 0 && h > 0 && (w != Screen::width() || h != Screen::height())) Screen::SetSize(w, h);
    } else if (d.renderer) {
        d.renderer->Resize(Screen::width(), Screen::height());
    }
}

// Names are lower case and several keys may share one: keypad Enter and Return both give "return".
// Keys outside the switch use SDL's name, so F5 becomes "f5"; a key SDL has no name for gives an
// empty string.
std::string KeyName(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return "escape";
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return "return";
        case SDLK_BACKSPACE: return "backspace";
        case SDLK_SPACE: return "space";
        case SDLK_TAB: return "tab";
        case SDLK_DELETE: return "delete";
        case SDLK_LEFT: return "left";
        case SDLK_RIGHT: return "right";
        case SDLK_UP: return "up";
        case SDLK_DOWN: return "down";
        default: break;
    }
    std::string n = SDL_GetKeyName(key);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return n;
}

// Where the window was last time: a small file in the data folder, so the
// player finds it where they left it. Full screen is not remembered.
std::string PlacementFile() { return DataFolder::Combine("window.json"); }

// A width of 0 means no remembered place; StartWindow then uses the size from the options.
struct Placement {
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, w = 0, h = 0;
};

Placement LoadPlacement() {
    Placement p;
    auto text = Files::ReadAllText(PlacementFile());
    if (!text) return p;
    int x, y, w, h;
    // The format must stay in step with the one RememberPlacement writes. The file counts only as
    // a whole: {"x": 10, "y": 20, "w": 100, "h": 700} gives four numbers, but 100 is under 180, so
    // the defaults are returned. Only the size is bounded, as positions can rightly be negative on
    // a second monitor.
    if (std::sscanf(text->c_str(), "{\"x\": %d, \"y\": %d, \"w\": %d, \"h\": %d}", &x, &y, &w, &h) == 4 &&
        w >= 180 && h >= 320 && w <= 16384 && h <= 16384) {
        p = {x, y, w, h};
    }
    return p;
}

// Called on every move and resize event and once more before the window is destroyed. A failed
// write is only logged, so it never stops the game.
void RememberPlacement() {
    auto& d = D();
    if (!d.window || (SDL_GetWindowFlags(d.window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP))) return;
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(d.window, &x, &y);
    SDL_GetWindowSize(d.window, &w, &h);
    // Four ints of at most 11 characters plus 29 of fixed text and the terminator make 74 bytes,
    // so 96 holds the longest line. Recount when adding a field.
    char buf[96];
    std::snprintf(buf, sizeof buf, "{\"x\": %d, \"y\": %d, \"w\": %d, \"h\": %d}\n", x, y, w, h);
    if (auto st = Files::WriteAtomic(PlacementFile(), buf); !st) Log::Warning("window place not kept: " + st.error());
}

void ToggleFullscreen() {
    auto& d = D();
    if (!d.window) return;
    // SDL's desktop flag includes the plain full-screen bit, so this is true in either full-screen
    // mode.
    const bool full = SDL_GetWindowFlags(d.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_SetWindowFullscreen(d.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Log::Warning(std::string("full screen not available: ") + SDL_GetError());
    // Brings Screen up to date at once instead of waiting for the size event to be polled.
    SyncScreenSize();
}

// Gamepad buttons arrive as the keys they stand for, so every screen that takes
// keys takes a gamepad too. Empty for buttons without a meaning here.
const char* GamepadKeyName(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return "up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "down";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "right";
        case SDL_CONTROLLER_BUTTON_A: return "return";
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_START: return "escape";
        default: return "";
    }
}

// Window events into input; mouse coordinates are in window points, the screen in pixels (HiDPI).
void PollWindow() {
    auto& d = D();
    // Starting at 1 keeps the ratio in WindowPointToScreen finite should the query leave the
    // values alone.
    int ww = 1, wh = 1;
    SDL_GetWindowSize(d.window, &ww, &wh);
    const Vec2 points{static_cast<float>(ww), static_cast<float>(wh)};
    const Vec2 pixels{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    auto toScreen = [&](int x, int y) {
        return Display::WindowPointToScreen({static_cast<float>(x), static_cast<float>(y)}, points, pixels);
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == d.wakeEvent) continue;  // only ends an idle wait
        // Reached by every event except our own wake event, so a wake-up alone does not count as
        // activity.
        EngineLoop::KeepAwake();
        switch (e.type) {
            case SDL_QUIT: Application::Quit(); break;
            case SDL_WINDOWEVENT:
                // In these cases the window's contents may be gone or of another size, so the next
                // frame is drawn whole even if the tracker finds no difference.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
                    d.redraw = true;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SyncScreenSize();
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_MOVED)
                    RememberPlacement();
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) EngineLoop::SendApplicationPause(true);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) EngineLoop::SendApplicationPause(false);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;  // touches come as finger events
                // Left is 0 and right is 1; the middle button and any side buttons all become 2.
                const int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
                Input::PostMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN, toScreen(e.button.x, e.button.y));
                break;
            }
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) Input::PostMouseMove(toScreen(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEWHEEL:
                Input::PostMouseWheel({e.wheel.preciseX, e.wheel.preciseY});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const TouchPhase phase = e.type == SDL_FINGERDOWN   ? TouchPhase::Began
                                         : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                                  : TouchPhase::Moved;
                // SDL gives finger positions as fractions of the window with y down, while the
                // screen has y up. On a screen 800 pixels high, a finger at 0.25 lands at 800 -
                // 200 = 600.
                const Vec2 p{e.tfinger.x * Screen::width(), Screen::height() - e.tfinger.y * Screen::height()};
                // SDL finger ids have 64 bits. The mask keeps the low 31, so the int is never
                // negative.
                Input::PostTouch(static_cast<int>(e.tfinger.fingerId & 0x7fffffff), phase, p);
                break;
            }
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
                    ToggleFullscreen();
                    break;
                }
                // Auto-repeat is dropped here, so a held key posts one key-down. Repeated
                // characters in text still arrive through SDL_TEXTINPUT.
                if (!e.key.repeat) Input::PostKeyDown(KeyName(e.key.keysym.sym));
                break;
            case SDL_TEXTINPUT: Input::PostText(e.text.text); break;
            case SDL_KEYUP: Input::PostKeyUp(KeyName(e.key.keysym.sym)); break;
            // SDL also sends this for gamepads already plugged in when the subsystem starts, and a
            // gamepad must be opened before its button events arrive.
            case SDL_CONTROLLERDEVICEADDED: SDL_GameControllerOpen(e.cdevice.which); break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (const std::string key = GamepadKeyName(e.cbutton.button); !key.empty()) {
                    if (e.type == SDL_CONTROLLERBUTTONDOWN)
                        Input::PostKeyDown(key);
                    else
                        Input::PostKeyUp(key);
                }
                break;
            default: break;
        }
    }
}

// Goes through the current DrawStyle's hook when one is set. Both the clear colour and the
// FrameKey use this, so a change of style or camera colour also changes the key.
Color Background() {
    const auto& style = DrawStyle::Current().background;
    return style ? style(Camera::backgroundColor()) : Camera::backgroundColor();
}

// Pass the size of the surface being drawn. The values follow the field order of FrameKey, so
// reordering that struct means changing this line.
FrameKey KeyOf(int width, int height) {
    return {Background(), width, height, Camera::Viewport(), Camera::PixelsPerWorldUnit()};
}

// Draws the whole frame without comparing or presenting it, and leaves the list in d.list, which
// CaptureScreen then hands to the tracker.
void Render(Renderer& r) {
    auto& d = D();
    r.Clear(Background());
    d.list.Clear();
    BuildFrame(d.list);
    r.Draw(d.list);
}

// Draws the frame when it differs from the one on screen: only the changed
// places when the renderer keeps its picture, everything otherwise.
void RenderIfChanged(Renderer& r) {
    auto& d = D();
    d.list.Clear();
    BuildFrame(d.list);
    const Color background = Background();
    // Runs even when a full redraw is already certain, so the tracker has this frame to compare
    // the next one with. f refers to the tracker's own storage and holds until its next Update.
    const DamageTracker::Frame& f = d.damage.Update(d.list, KeyOf(r.width(), r.height()));
    // Stored before the early return, so PictureChangedAt answers for this frame even when nothing
    // is drawn.
    d.changedAll = d.redraw || f.full;
    d.changed = f.rects;
    // Leaves without KeepAwake, so a still picture does not keep the loop from idling.
    if (!d.redraw && f.unchanged) return;
    bool whole = d.redraw || f.full || !r.KeepsPicture();
    if (!whole) {
        // Redraw may refuse by returning false; the frame is then drawn whole below, and the
        // partial counter stays as it was.
        whole = !r.Redraw(d.list, background, f.rects);
        if (!whole) {
            r.Present(f.rects);
            ++d.partialFrames;
        }
    }
    if (whole) {
        r.Clear(background);
        r.Draw(d.list);
        r.Present();
    }
    d.shownSignature = f.signature;
    d.redraw = false;
    ++d.frames;
    EngineLoop::KeepAwake();
}

// Both start functions call this first, so it has to work with nothing running and after a start
// that failed halfway.
void StopBackend() {
    auto& d = D();
    // The renderer goes before the window it draws into.
    d.renderer.reset();
    d.redraw = true;
    d.damage.Invalidate();
    if (d.window) {
        // Has to come before the window is destroyed, since position and size are read from it.
        RememberPlacement();
        SDL_DestroyWindow(d.window);
    }
    d.window = nullptr;
    // Video stays up for the process: quitting it unloads the GL driver modules, whose
    // caches then show up as anonymous leaks, and the next window would load them again.
    d.backend = "null";
}

// Drivers without a display have no GPU to speak of, and without a GPU device
// node GL runs on the CPU as well (it costs 60 ms to set up and 80 MiB to keep):
// draw with the CPU directly there, into the window's own surface.
bool WantsSoftwareRenderer(const std::string& asked) {
    // An explicit choice wins; any other value, including an empty one, falls through to the
    // checks of the driver and device.
    if (asked == "software") return true;
    if (asked == "gpu") return false;
    // SDL returns null while no video driver is running, and a std::string must not be built from
    // null.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy") return true;
#ifdef __linux__
    // With an error code exists() does not throw; a failed check reads as "not there" and picks
    // the CPU.
    std::error_code ec;
    if (driver == "x11" && !std::filesystem::exists("/dev/dri", ec)) return true;
#endif
    return false;
}

// The order matters: the environment checks and driver hint come before video starts, the window
// before its renderer, and both before the size sync. Failures after the window exists go through
// StopBackend, so no half-started backend remains.
Status StartWindow(const CommandLine& options) {
    auto& d = D();
    StopBackend();
    // SDL keeps the screensaver off by default; this has to be set before video starts.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Without a display SDL would fall back to drawing off-screen, and the game
    // would run on with no window to show. Off-screen drivers only when asked for.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // A variable that is set but empty counts as not set, as in hasEnv.
    const bool askedFor = asked && *asked;
    auto hasEnv = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    if (!askedFor && !hasEnv("DISPLAY") && !hasEnv("WAYLAND_DISPLAY"))
        return Status::Fail("no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set; "
                            "--headless runs without one)");
    // Skipped once video is up, as the driver is already chosen by then. With both variables set
    // the hint is "wayland,x11", which SDL tries from left to right.
    if (!askedFor && !d.videoStarted) {
        // Only the display systems the environment names, so a missing one fails cleanly.
        std::string drivers;
        if (hasEnv("WAYLAND_DISPLAY")) drivers = "wayland";
        if (hasEnv("DISPLAY")) drivers += drivers.empty() ? "x11" : ",x11";
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    if (!d.videoStarted) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return Status::Fail(std::string("no display to open a window on: ") + SDL_GetError());
        d.videoStarted = true;
    }
    const std::string driverName = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!askedFor && (driverName == "offscreen" || driverName == "dummy"))
        return Status::Fail("no display to open a window on (only the " + driverName + " video driver is available)");
    // The size given on the command line wins; otherwise the window comes back as it was left.
    Placement place = options.sizeGiven ? Placement{} : LoadPlacement();
    if (place.w == 0) place = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height};
    d.window = SDL_CreateWindow(Application::Identity().title.c_str(), place.x, place.y, place.w, place.h,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!d.window) {
        // Copied first, because the SDL calls inside StopBackend could replace the message.
        const std::string err = SDL_GetError();
        StopBackend();
        return Status::Fail("cannot open a window: " + err);
    }
    // The same limits LoadPlacement checks; change them together, or a window shrunk to the
    // minimum may not be restored.
    SDL_SetWindowMinimumSize(d.window, 180, 320);
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // Gamepads only where a player sits at a display; without them keys and the pointer remain.
    if (driver != "offscreen" && driver != "dummy" && !SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    const bool software = WantsSoftwareRenderer(options.Get("renderer"));
    d.renderer = Renderer::CreateForWindow(d.window, software);
    if (!d.renderer) {
        const std::string err = SDL_GetError();
        StopBackend();
        return Status::Fail("cannot create a renderer: " + err);
    }
    d.backend = "window";
    SDL_StartTextInput();
    // Needs both window and renderer, so it comes last. On HiDPI displays the pixel size it finds
    // can be larger than the size the window was created with.
    SyncScreenSize();
    return Status::Ok();
}

// With no window there are no events to poll, and Screen takes its size from the options. If the
// surface cannot be made, the backend name stays "null" from StopBackend.
Status StartSoftware(const CommandLine& options) {
    auto& d = D();
    StopBackend();
    d.renderer = Renderer::CreateSoftware(options.width, options.height);
    if (!d.renderer) return Status::Fail(std::string("cannot create an off-screen surface: ") + SDL_GetError());
    d.backend = "software";
    Screen::SetSize(options.width, options.height);
    return Status::Ok();
}

// Held keys and pointers belong to one run of the engine (tweens end with their targets).
void ResetOnNewLoop() {
    auto& d = D();
    const EngineLoop* loop = EngineLoop::Current();
    if (loop && (loop != d.lastLoop || loop->framesRun() < d.lastLoopFrames || loop->framesRun() == 0)) {
        if (loop->framesRun() == 0) {
            // Only a loop that has not finished a frame yet clears the input, so keys held in an
            // earlier run do not carry over.
            Input::Reset();
            if (!d.renderer) d.backend = "null";
        }
    }
    d.lastLoop = loop;
    d.lastLoopFrames = loop ? loop->framesRun() : 0;
}

// Reads the UTF-8 length from the first byte and compares it with the whole string. "é" is C3 A9:
// C3 >> 5 is 6, so length 2 matches. "up" starts with a one-byte character but has size 2, so it
// is a key name. A space fails isgraph, and a stray continuation byte gives length 0, which
// matches nothing.
bool IsOneCharacter(const std::string& s) {
    if (s.empty()) return false;
    const auto lead = static_cast<unsigned char>(s[0]);
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    return length == s.size() && std::isgraph(lead) != 0 ? true : (length == s.size() && lead >= 0x80);
}

// Drives the game for test scripts by posting the same input a window would and running real loop
// frames in between, so the game reacts as it does to a player. Targets and offsets are in canvas
// units; Input takes screen pixels, hence the conversions.
class UiDriver : public testing::InputDriver {
public:
    Status Tap(GameObject* target, Vec2 offset) override {
        Vec2 at;
        if (Status st = Aim(target, at); !st) return st;
        at = at + offset;
        Input::PostMouseButton(0, true, Input::CanvasToScreen(at));
        // Press and release fall in separate frames, so the game sees the button held for one. The
        // offset is added after Aim, so only the centre was checked for being covered.
        if (Status st = Frame(); !st) return st;
        Input::PostMouseButton(0, false, Input::CanvasToScreen(at));
        return Frame();
    }

    Status Drag(GameObject* target, Vec2 delta) override {
        Vec2 at;
        if (Status st = Aim(target, at); !st) return st;
        Input::PostMouseButton(0, true, Input::CanvasToScreen(at));
        if (Status st = Frame(); !st) return st;
        constexpr int kSteps = 10;
        // Moves in ten equal steps with a frame each: a delta of 100 passes 10, 20 and so on to
        // 100. With press and release a drag takes 12 frames.
        for (int i = 1; i <= kSteps; ++i) {
            Input::PostMouseMove(Input::CanvasToScreen(at + delta * (static_cast<float>(i) / kSteps)));
            if (Status st = Frame(); !st) return st;
        }
        Input::PostMouseButton(0, false, Input::CanvasToScreen(at + delta));
        return Frame();
    }

    Status Wheel(GameObject* target, Vec2 offset, float notches) override {
        Vec2 at;
        if (Status st = Aim(target, at); !st) return st;
        // The wheel post carries no position, so the pointer is moved over the target a frame
        // earlier.
        Input::PostMouseMove(Input::CanvasToScreen(at + offset));
        if (Status st = Frame(); !st) return st;
        Input::PostMouseWheel({0, notches});
        return Frame();
    }

    Status Key(const std::string& name) override {
        // One character stands for typing it too, so scripts can spell in any alphabet.
        if (IsOneCharacter(name)) Input::PostText(name);
        Input::PostKeyDown(name);
        if (Status st = Frame(); !st) return st;
        Input::PostKeyUp(name);
        return Frame();
    }

    Status Screenshot(const std::string& path) override { return Display::CaptureScreenshot(path); }

    Status Reachable(GameObject* target) override {
        Vec2 at;
        return Aim(target, at);
    }

private:
    static Status Frame() {
        EngineLoop* loop = EngineLoop::Current();
        if (!loop) return Status::Fail("the engine is not running");
        loop->Frame();
        return Status::Ok();
    }

    // The middle of the target in canvas units; a UI target must be what a tap there hits.
    static Status Aim(GameObject* target, Vec2& out) {
        RectTransform* rt = target->rectTransform();
        // An object without a RectTransform lies in the world: its position is converted and no
        // hit test is made.
        if (!rt) {
            out = Camera::WorldToCanvas(target->transform().position());
            return Status::Ok();
        }
        // Brings pending layout up to date, so the centre read next is where the target will be
        // drawn.
        LayoutRebuilder::RebuildAll();
        out = Camera::WorldToCanvas(rt->TransformPoint(rt->rect().center()));
        GameObject* hit = EventSystem::RaycastTop(out);
        if (!hit) return Status::Fail(target->Path() + " does not take taps (nothing to hit at its centre)");
        // Family in either direction counts: a hit on a label inside a button is fine, and so is a
        // hit on the parent that contains the target.
        if (!hit->IsChildOf(target) && !target->IsChildOf(hit))
            return Status::Fail(target->Path() + " is covered by " + hit->Path());
        return Status::Ok();
    }
};

}  // namespace

// Keeps at most one clip open and changes it only when the next item's differs. Two items clipped
// to R followed by an unclipped one give push R, draw, draw, pop, draw.
void BuildFrame(DrawList& out) {
    static std::vector<UiItem> items;  // kept: built every frame
    CollectUiItems(items);
    bool clipped = false;
    Rect clip;
    for (const UiItem& it : items) {
        if (it.clipped != clipped || (it.clipped && !(it.clip == clip))) {
            if (clipped) out.PopClip();
            if (it.clipped) out.PushClip(it.clip);
            clipped = it.clipped;
            clip = it.clip;
        }
        if (it.alpha <= 0) continue;
        if (it.graphic) it.graphic->Draw(out, it.alpha);
        if (it.particles) it.particles->Draw(out, it.alpha);
    }
    if (clipped) out.PopClip();
    // Drawn after the last clip is closed, so the focus mark lies on top and is not cut off.
    KeyboardNavigation::DrawFocus(out);
}

// Later calls return at once; without that, each system would be added to the loop again.
bool Display::Install() {
    static bool installed = false;
    if (installed) return true;
    installed = true;
    D().wakeEvent = SDL_RegisterEvents(1);
    auto waitForEvent = [](double seconds) {
        // Seconds become whole milliseconds, rounded down: 0.0167 waits 16 ms, and anything under
        // 0.001 does not wait.
        SDL_WaitEventTimeout(nullptr, static_cast<int>(seconds * 1000));  // leaves the event for the next frame
    };
    auto wakeFromEvent = [] {
        SDL_Event e{};
        e.type = D().wakeEvent;
        SDL_PushEvent(&e);
    };
    EngineLoop::RegisterBackend("window", {StartWindow, StopBackend, waitForEvent, wakeFromEvent});
    EngineLoop::RegisterBackend("software", {StartSoftware, StopBackend});
    EngineLoop::AddSystem(Phase::Input, [] {
        // Comes before PollWindow; the other way round, a new loop's first events would be wiped
        // by the reset.
        ResetOnNewLoop();
        if (D().window) PollWindow();
        Input::BeginFrame();
        KeyboardNavigation::Update();
    });
    EngineLoop::AddSystem(Phase::Animation, [] {
        Animator::TickAll();
        Animation::TickAll();
        Tween::TickAll();
        ParticleSystem::TickAll();
    });
    EngineLoop::AddSystem(Phase::Layout, [] { LayoutRebuilder::RebuildAll(); });
    EngineLoop::AddSystem(Phase::Render, [] {
        auto& d = D();
        if (!d.renderer) {
            // Nothing is drawn, but whether the picture would change still tells
            // the loop (and a settled-screen wait) that something moves.
            d.list.Clear();
            BuildFrame(d.list);
            const DamageTracker::Frame& f = d.damage.Update(d.list, KeyOf(Screen::width(), Screen::height()));
            d.changedAll = f.full;
            d.changed = f.rects;
            const std::uint64_t signature = f.signature;
            // No picture is shown here, so the signature alone tells movement from rest, and
            // frames is not counted up.
            if (signature != d.shownSignature) EngineLoop::KeepAwake();
            d.shownSignature = signature;
            return;
        }
        // Settles the size before the frame is built, so the viewport, the frame key and the
        // renderer agree.
        SyncScreenSize();
        RenderIfChanged(*d.renderer);
    });
    testing::Harness::SetInputDriverFactory([] { return std::make_unique<UiDriver>(); });
    return true;
}

// Scales by the pixel ratio and turns y up. In a window of 400 x 300 points with 800 x 600 pixels,
// the point (100, 50) becomes (200, 600 - 100 = 500). The max avoids dividing by zero.
Vec2 Display::WindowPointToScreen(Vec2 point, Vec2 windowPoints, Vec2 screenPixels) {
    const float rx = screenPixels.x / std::max(1.f, windowPoints.x);
    const float ry = screenPixels.y / std::max(1.f, windowPoints.y);
    return {point.x * rx, screenPixels.y - point.y * ry};
}

const std::string& Display::backend() { return D().backend; }
// Null while no renderer is running. The display keeps ownership, and StopBackend ends the
// pointer's life.
Renderer* Display::renderer() { return D().renderer.get(); }
bool Display::PictureChangedAt(Vec2 world) {
    const auto& d = D();
    if (d.changedAll) return true;
    const Rect view = Camera::Viewport();
    const float ppu = Camera::PixelsPerWorldUnit();
    const float x = view.center().x + world.x * ppu;
    // The viewport has y up and the rectangles y down, hence the flip. With the view centred at
    // (400, 300), 100 pixels per unit and a height of 600, world (1, 1) is pixel (500, 200). The
    // test below allows one pixel of margin on each side.
    const float y = static_cast<float>(Screen::height()) - (view.center().y + world.y * ppu);
    for (const PixelRect& r : d.changed)
        if (x >= r.x0 - 1 && x <= r.x1 + 1 && y >= r.y0 - 1 && y <= r.y1 + 1) return true;
    return false;
}

std::uint64_t Display::framesRendered() { return D().frames; }
std::uint64_t Display::framesRedrawnInPart() { return D().partialFrames; }

std::shared_ptr<Texture> Display::CaptureScreen() {
    auto& d = D();
    // A capture can come outside the loop's own layout step, so pending layout is done first.
    LayoutRebuilder::RebuildAll();
    if (d.renderer) {
        SyncScreenSize();
        Render(*d.renderer);
        // The surface holds this frame now. A window still shows the one before,
        // so it is drawn whole next time; off-screen, this frame is the one shown.
        d.changedAll = true;
        if (d.window) {
            d.redraw = true;
        } else {
            // Tells the tracker that this is now the picture in the surface; otherwise the next
            // frame would be compared with an older one.
            d.shownSignature = d.damage.Update(d.list, KeyOf(d.renderer->width(), d.renderer->height())).signature;
        }
        return d.renderer->ReadPixels();
    }
    // Nothing on screen: draw the frame off-screen once.
    auto r = Renderer::CreateSoftware(Screen::width(), Screen::height());
    // A null result means no off-screen surface could be made, so callers must check for it.
    if (!r) return nullptr;
    Render(*r);
    return r->ReadPixels();
}

Status Display::CaptureScreenshot(const std::string& file) {
    auto pixels = CaptureScreen();
    if (!pixels) return Status::Fail(std::string("cannot capture the screen: ") + SDL_GetError());
    return pixels->WritePNG(file);
}

}  // namespace engine
