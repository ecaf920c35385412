#pragma once
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

namespace detail {

// Every GameObject and Component takes a slot here. Destroying the target bumps the
// slot's generation, so handles taken earlier stop matching even if the slot (or the
// memory) is reused later.
struct HandleId {
    std::uint32_t index = 0;  // 0 is "no target"
    std::uint32_t generation = 0;
    friend bool operator==(HandleId, HandleId) = default;
};

class Handles {
public:
    static HandleId Acquire();
    static void Release(HandleId id);  // the target is gone: old handles read null
    static bool Valid(HandleId id) {
        const auto& g = Generations();
        return id.index != 0 && id.index < g.size() && g[id.index] == id.generation;
    }

private:
    static std::vector<std::uint32_t>& Generations();
};

}  // namespace detail

// A handle to a GameObject or Component that reads null once the target has been
// destroyed (from the moment Destroy is called, not only when the memory goes).
// Copyable, cheap; use it for anything that may outlive what it points at.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT
    Ref(T* target) : ptr_(target) {  // NOLINT: implicit, like assigning a pointer
        if (target) id_ = target->handleId();
        if (!detail::Handles::Valid(id_)) ptr_ = nullptr;
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}  // NOLINT

    T* get() const { return detail::Handles::Valid(id_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { *this = Ref(); }

    // Downcast, null when the target is of another type.
    template <class U>
    Ref<U> As() const { return Ref<U>(dynamic_cast<U*>(get())); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    T* ptr_ = nullptr;
    detail::HandleId id_;
};

}  // namespace engine
