#include "engine/core/frame_hooks.h"

#include <utility>
#include <vector>

namespace engine {
namespace {
struct Hook {
    FrameHooks::Id id;
    std::function<void()> fn;
};
std::vector<Hook>& Hooks() {
    static std::vector<Hook> hooks;
    return hooks;
}
FrameHooks::Id nextId = 1;
}  // namespace

FrameHooks::Id FrameHooks::Add(std::function<void()> hook) {
    Hooks().push_back({nextId, std::move(hook)});
    return nextId++;
}

void FrameHooks::Remove(Id id) {
    auto& hooks = Hooks();
    for (auto& h : hooks) {
        if (h.id == id) h.fn = nullptr;  // compacted on the next run
    }
}

void FrameHooks::RunAll() {
    auto& hooks = Hooks();
    // A hook may add or remove hooks; iterate by index over a snapshot of the size.
    const size_t n = hooks.size();
    for (size_t i = 0; i < n && i < hooks.size(); ++i) {
        if (hooks[i].fn) {
            auto fn = hooks[i].fn;
            fn();
        }
    }
    std::erase_if(hooks, [](const Hook& h) { return !h.fn; });
}

void FrameHooks::Clear() { Hooks().clear(); }

}  // namespace engine
