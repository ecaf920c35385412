#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// A multicast event. Listeners added while the event fires run from the next
// raise; listeners removed while it fires are skipped at once.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Id = std::uint64_t;
    struct Core;

    // Unsubscribes its listener when it goes (or on Disconnect()).
    class Connection {
    public:
        Connection() = default;
        Connection(std::weak_ptr<Core> core, Id id) : core_(std::move(core)), id_(id) {}
        Connection(Connection&& o) noexcept : core_(std::move(o.core_)), id_(std::exchange(o.id_, 0)) {}
        Connection& operator=(Connection&& o) noexcept {
            if (this != &o) {
                Disconnect();
                core_ = std::move(o.core_);
                id_ = std::exchange(o.id_, 0);
            }
            return *this;
        }
        Connection(const Connection&) = delete;
        Connection& operator=(const Connection&) = delete;
        ~Connection() { Disconnect(); }
        void Disconnect() {
            if (auto c = core_.lock(); c && id_) c->Remove(id_);
            id_ = 0;
            core_.reset();
        }
        bool Connected() const { return id_ != 0 && !core_.expired(); }

    private:
        std::weak_ptr<Core> core_;
        Id id_ = 0;
    };

    Event() : core_(std::make_shared<Core>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Plain add: the listener stays until Remove(id) or Clear().
    Id Add(Handler h) { return core_->Add(std::move(h)); }
    void Remove(Id id) { core_->Remove(id); }
    // Add bound to the returned connection's lifetime.
    [[nodiscard]] Connection Connect(Handler h) {
        Id id = core_->Add(std::move(h));
        return Connection(core_, id);
    }
    // While the event fires, the rest of this raise is skipped, and listeners added
    // afterwards wait for the next raise as usual.
    void Clear() {
        for (auto& e : core_->listeners) e.alive = false;
        if (core_->raising == 0) core_->listeners.clear();
    }
    size_t Count() const {
        return static_cast<size_t>(std::count_if(core_->listeners.begin(), core_->listeners.end(),
                                                 [](const Entry& e) { return e.alive; }));
    }

    void Raise(Args... args) {
        auto core = core_;  // a listener may destroy the owner of this event
        const size_t n = core->listeners.size();
        ++core->raising;
        for (size_t i = 0; i < n && i < core->listeners.size(); ++i) {
            if (!core->listeners[i].alive) continue;
            auto h = core->listeners[i].handler;  // copy: the listener may remove itself
            h(args...);
        }
        if (--core->raising == 0) {
            std::erase_if(core->listeners, [](const Entry& e) { return !e.alive; });
        }
    }
    void operator()(Args... args) { Raise(args...); }

private:
    struct Entry {
        Id id;
        Handler handler;
        bool alive = true;
    };

public:
    struct Core {
        std::vector<Entry> listeners;
        Id next = 1;
        int raising = 0;
        Id Add(Handler h) {
            listeners.push_back({next, std::move(h), true});
            return next++;
        }
        void Remove(Id id) {
            for (auto& e : listeners) {
                if (e.id == id) e.alive = false;
            }
            if (raising == 0) std::erase_if(listeners, [](const Entry& e) { return !e.alive; });
        }
    };

private:
    std::shared_ptr<Core> core_;
};

}  // namespace engine
