#pragma once
#include <functional>

#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace engine {

// Listeners of a control (a button's click, a switch's or slider's new value).
// Scene files never name them: the component that owns a screen lists its
// controls as fields and adds its listeners in code (see docs/architecture.md).
template <class... Args>
class UIEvent {
public:
    using Id = typename Event<Args...>::Id;
    Id AddListener(std::function<void(Args...)> fn) { return event_.Add(std::move(fn)); }
    void RemoveListener(Id id) { event_.Remove(id); }
    void RemoveAllListeners() { event_.Clear(); }
    size_t ListenerCount() const { return event_.Count(); }
    void Invoke(Args... args) { event_.Raise(args...); }

private:
    Event<Args...> event_;
};

// How game code listens to a control: `action(*owner, args...)` runs on each
// raise while the owner is alive, never on an owner that is gone. Gives the id
// RemoveListener takes. OnClick and OnToggle are this for buttons and switches.
template <class Owner, class Action, class... Args>
typename UIEvent<Args...>::Id Listen(UIEvent<Args...>& event, Owner* owner, Action action) {
    return event.AddListener([self = Ref<Owner>(owner), action](Args... args) {
        if (Owner* o = self.get()) action(*o, args...);
    });
}

}  // namespace engine
