#pragma once
#include <functional>

namespace engine {

// Work that services need done once per frame on the main thread, before the
// components update (finishing async loads, polling web transfers).
class FrameHooks {
public:
    using Id = int;
    static Id Add(std::function<void()> hook);
    static void Remove(Id id);
    static void RunAll();  // called by the main loop in the input phase
    static void Clear();
};

}  // namespace engine
