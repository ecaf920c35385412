#include "engine/testing/harness.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <sstream>
#include <thread>

#include "engine/assets/resources.h"
#include "engine/core/application.h"
#include "engine/core/component.h"
#include "engine/core/engine_loop.h"
#include "engine/storage/file_writer.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/net/web_request.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"

namespace engine::testing {
namespace {
std::function<std::unique_ptr<InputDriver>()>& DriverFactory() {
    static std::function<std::unique_ptr<InputDriver>()> factory;
    return factory;
}

// Whole canvas units are precise enough to measure targets and gaps by.
std::string FormatRect(const Rect& r) {
    std::ostringstream out;
    out << std::lround(r.x) << "," << std::lround(r.y) << "," << std::lround(r.width) << "x" << std::lround(r.height);
    return out.str();
}

void DumpObject(const GameObject* o, const Harness& h, bool kept, std::ostringstream& out) {
    if (!o->IsAlive()) return;
    out << o->Path() << " [";
    if (o->activeInHierarchy()) {
        out << "active";
    } else {
        out << (o->activeSelf() ? "inactive (parent)" : "inactive");
    }
    out << "]";
    if (kept) out << " (kept)";
    bool first = true;
    for (const Component* c : o->components()) {
        if (!c->IsAlive()) continue;
        out << (first ? " " : ", ") << c->TypeName();
        if (!c->enabled()) out << " (disabled)";
        first = false;
    }
    const std::string text = h.Text(o);
    if (!text.empty()) out << " text=\"" << text << "\"";
    if (auto i = h.Interactable(o)) out << " interactable=" << (*i ? "yes" : "no");
    if (const auto rect = CanvasRectOf(o)) out << " rect=" << FormatRect(*rect);
    out << "\n";
    for (const GameObject* child : o->children()) DumpObject(child, h, false, out);
}
}  // namespace

std::optional<Rect> CanvasRectOf(const GameObject* o) {
    if (!o->activeInHierarchy()) return std::nullopt;
    const RectTransform* rt = o->rectTransform();
    if (!rt) return std::nullopt;
    Vec3 world[4];
    rt->GetWorldCorners(world);
    Vec3 canvas[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 c = Camera::WorldToCanvas(world[i]);
        canvas[i] = {c.x, c.y, 0};
    }
    return Rect::Enclosing(canvas);
}

Harness::Harness() : Harness(Options{}) {}

Harness::Harness(const Options& options) : owned_(std::make_unique<EngineLoop>()), loop_(owned_.get()) {
    CommandLine cl;
    cl.headless = true;
    cl.backend = options.backend;
    cl.width = options.width;
    cl.height = options.height;
    cl.seed = options.seed;
    cl.dataDir = options.dataDir;
    if (Status st = loop_->Init(cl); !st) initError_ = st.error();
    if (DriverFactory()) driver_ = DriverFactory()();
}

Harness::Harness(EngineLoop& running) : loop_(&running) {
    if (!running.initialized()) initError_ = "the engine is not running";
    if (DriverFactory()) driver_ = DriverFactory()();
}

Harness::~Harness() {
    if (owned_) owned_->Shutdown();
}

void Harness::SetInputDriverFactory(std::function<std::unique_ptr<InputDriver>()> factory) {
    DriverFactory() = std::move(factory);
}

void Harness::LoadScene(int index) { SceneManager::LoadScene(index); }

void Harness::StepFrames(int frames) {
    for (int i = 0; i < frames && !Application::IsQuitting(); ++i) {
        loop_->Frame();
        loop_->Pace();
    }
}

void Harness::Step(float seconds) {
    if (!(seconds > 0)) return;
    if (Time::IsManualClock() && Time::manualStep() > 0) {
        // Frame sums drift a little, so 0.5 s is 30 frames rather than 31.
        StepFrames(static_cast<int>(std::ceil(seconds / Time::manualStep() - 1e-3)));
        return;
    }
    const double until = Time::unscaledTime() + seconds;
    while (Time::unscaledTime() + 1e-6 < until && !Application::IsQuitting()) StepFrames(1);
}

bool Harness::StepUntil(const std::function<bool()>& done, float timeoutSeconds) {
    if (done()) return true;
    const double start = Time::unscaledTime();
    const double until = start + timeoutSeconds;
    const auto wallStart = std::chrono::steady_clock::now();
    while (Time::unscaledTime() + 1e-6 < until && !Application::IsQuitting()) {
        StepFrames(1);
        if (done()) return true;
        // File reads, file writes and downloads run on worker threads in real
        // time while the stepped clock races ahead: while any is queued or
        // running, keep the stepped clock from outrunning the wall clock, or a
        // busy machine times out a wait that would have succeeded. A finished
        // load or download only waits for the next frame's poll, which needs no
        // waiting: the wait ends the moment one finishes.
        while (Resources::InFlightAsync() > 0 || WebRequest::Active() > 0 || FileWriter::Pending() > 0) {
            const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
            const double ahead = Time::unscaledTime() - start - wall;
            if (ahead <= 0 || WebRequest::Finished() > 0) break;
            if (Resources::InFlightAsync() == 0 && FileWriter::Pending() == 0)
                WebRequest::WaitForActivity(std::clamp(static_cast<int>(ahead * 1000), 1, 50));
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return done();
}

bool Harness::StepUntilSettled(float timeoutSeconds) {
    return StepUntil(
        [this] {
            return loop_->quietFrames() >= EngineLoop::kQuietFrames && Resources::PendingAsync() == 0 &&
                   WebRequest::Active() == 0;
        },
        timeoutSeconds);
}

GameObject* Harness::Find(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    if (path.front() != '#') return GameObject::FindInScene(path);
    const auto slash = path.find('/');
    GameObject* tagged = GameObject::FindWithTag(path.substr(1, slash == std::string_view::npos ? path.npos : slash - 1));
    if (!tagged || slash == std::string_view::npos) return tagged;
    return tagged->Find(path.substr(slash + 1));
}

std::string Harness::Text(std::string_view path) const { return Text(Find(path)); }

std::string Harness::Text(const GameObject* object) const {
    std::string text;
    if (!object) return text;
    for (const Component* c : object->components()) {
        if (!c->IsAlive()) continue;
        std::string t = c->DebugText();
        if (t.empty()) continue;
        if (!text.empty()) text += ' ';
        text += t;
    }
    return text;
}

std::optional<bool> Harness::Interactable(const GameObject* object) const {
    if (!object) return std::nullopt;
    std::optional<bool> answer;
    for (const Component* c : object->components()) {
        if (!c->IsAlive()) continue;
        if (auto i = c->DebugInteractable()) answer = answer.value_or(true) && *i;
    }
    return answer;
}

bool Harness::Usable(GameObject* object) const {
    if (!object || !object->activeInHierarchy() || !Interactable(object).value_or(false)) return false;
    return !driver_ || driver_->Reachable(object).ok();
}

Status Harness::Target(std::string_view path, GameObject*& out) const {
    out = Find(path);
    if (!out) return Status::Fail("no object at " + std::string(path));
    if (!out->activeInHierarchy()) return Status::Fail(std::string(path) + " is inactive");
    return Status::Ok();
}

Status Harness::Tap(std::string_view path, float dx, float dy) {
    GameObject* target = nullptr;
    if (Status st = Target(path, target); !st) return st;
    if (!driver_) return Status::Fail("tap is not available: no input driver");
    return driver_->Tap(target, Vec2{dx, dy});
}

Status Harness::Drag(std::string_view path, float dx, float dy) {
    GameObject* target = nullptr;
    if (Status st = Target(path, target); !st) return st;
    if (!driver_) return Status::Fail("drag is not available: no input driver");
    return driver_->Drag(target, Vec2{dx, dy});
}

Status Harness::Wheel(std::string_view path, float dx, float dy, float notches) {
    GameObject* target = nullptr;
    if (Status st = Target(path, target); !st) return st;
    if (!driver_) return Status::Fail("wheel is not available: no input driver");
    return driver_->Wheel(target, Vec2{dx, dy}, notches);
}

Status Harness::Key(const std::string& name) {
    if (!driver_) return Status::Fail("key is not available: no input driver");
    return driver_->Key(name);
}

Status Harness::Screenshot(const std::string& file) {
    if (!driver_) return Status::Fail("screenshot is not available: no renderer");
    return driver_->Screenshot(file);
}

bool Harness::LogContains(std::string_view text) const {
    if (owned_) return logs_.Contains(text);
    for (const auto& e : Log::History())
        if (e.text.find(text) != std::string::npos) return true;
    return logs_.Contains(text);  // the history is bounded; the capture is not
}

std::string Harness::LastLogLine() const {
    const auto& entries = owned_ || logs_.Entries().size() > 0 ? logs_.Entries() : Log::History();
    return entries.empty() ? std::string() : entries.back().text;
}

std::string Harness::DumpTree() const {
    std::ostringstream out;
    out << "scene " << SceneManager::ActiveSceneIndex() << " \"" << SceneManager::ActiveSceneName() << "\"\n";
    for (const GameObject* root : SceneManager::Roots()) DumpObject(root, *this, false, out);
    for (const GameObject* root : SceneManager::KeptRoots()) DumpObject(root, *this, true, out);
    return out.str();
}

}  // namespace engine::testing
