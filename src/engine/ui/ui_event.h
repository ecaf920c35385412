#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"

namespace engine {

class Component;

// A call bound in a prefab: {"target": "@Path", "component": "Type", "method": "Name", "arg": value}.
// Methods are looked up by component type name and method name in UIActions.
struct PersistentCall {
    Ref<GameObject> target;
    std::string component;
    std::string method;
    std::string arg;  // passed as text; the registered method converts it
};

// Methods a prefab may bind to button clicks and toggle changes:
//   UIActions::Register<MyContr>("BuyC", [](MyContr& c, const std::string&) { c.BuyC(); });
class UIActions {
public:
    using Action = std::function<void(Component&, const std::string& arg)>;
    template <class T>
    static bool Register(const std::string& method, std::function<void(T&, const std::string&)> fn) {
        return Add(detail::ShortTypeName(typeid(T)), method, [fn = std::move(fn)](Component& c, const std::string& a) {
            if (auto* t = dynamic_cast<T*>(&c)) fn(*t, a);
        });
    }
    static bool Add(const std::string& component, const std::string& method, Action action);
    static const Action* Find(const std::string& component, const std::string& method);
    // Runs one bound call; logs (and skips) a call whose target or method is missing.
    static void Invoke(const PersistentCall& call);
};

// Listeners of a control: added from code (AddListener/RemoveListener/RemoveAllListeners),
// plus the calls bound in the prefab, which RemoveAllListeners leaves alone.
template <class... Args>
class UIEvent {
public:
    using Id = typename Event<Args...>::Id;
    Id AddListener(std::function<void(Args...)> fn) { return event_.Add(std::move(fn)); }
    void RemoveListener(Id id) { event_.Remove(id); }
    void RemoveAllListeners() { event_.Clear(); }
    size_t ListenerCount() const { return event_.Count(); }
    std::vector<PersistentCall>& persistentCalls() { return persistent_; }
    const std::vector<PersistentCall>& persistentCalls() const { return persistent_; }
    void Invoke(Args... args) {
        for (const PersistentCall& c : std::vector<PersistentCall>(persistent_)) UIActions::Invoke(c);
        event_.Raise(args...);
    }

private:
    Event<Args...> event_;
    std::vector<PersistentCall> persistent_;
};

template <>
struct FieldType<PersistentCall> {
    static void Read(const FieldValue& v, PersistentCall& out, FieldReader& r);
    static void Copy(const PersistentCall& src, PersistentCall& dst, const CloneMap& map);
};

// In a prefab an event field is the list of its bound calls.
template <class... Args>
struct FieldType<UIEvent<Args...>> {
    static void Read(const FieldValue& v, UIEvent<Args...>& out, FieldReader& r) {
        FieldType<std::vector<PersistentCall>>::Read(v, out.persistentCalls(), r);
    }
    static void Copy(const UIEvent<Args...>& src, UIEvent<Args...>& dst, const CloneMap& map) {
        FieldType<std::vector<PersistentCall>>::Copy(src.persistentCalls(), dst.persistentCalls(), map);
    }
};

}  // namespace engine
