#include "engine/core/routine.h"

#include <exception>
#include <string>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace detail {
namespace {
// Frame times are sums of float steps: 30 x 1/60 comes out a hair under 0.5.
constexpr double kTimeTolerance = 1e-5;

struct PredicateStash {
    std::unordered_map<std::uint32_t, std::function<bool()>> slots;
    std::uint32_t next = 1;
};
PredicateStash& Stash() {
    static PredicateStash stash;
    return stash;
}
}  // namespace

void PromiseBase::unhandled_exception() noexcept {
    std::string what = "unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Log::Error("Routine stopped by an exception: " + what);
    if (chain) chain->failed = true;
}

void SetFrameWait(RoutineChain* chain, WaitKind kind) {
    if (!chain) return;
    chain->kind = kind;
    chain->sinceFrame = Time::frameCount();
    chain->ready = nullptr;
}

void SetTimeWait(RoutineChain* chain, WaitKind kind, float seconds) {
    if (!chain) return;
    SetFrameWait(chain, kind);
    const double now = kind == WaitKind::RealTime ? Time::realtimeSinceStartup() : Time::time();
    chain->until = now + static_cast<double>(seconds);
}

void SetPredicateWait(RoutineChain* chain, std::function<bool()> ready) {
    if (!chain) return;
    SetFrameWait(chain, WaitKind::Predicate);
    chain->ready = std::move(ready);
}

bool RunChild(RoutineChain* chain, std::coroutine_handle<> child, PromiseBase& childPromise) {
    childPromise.chain = chain;
    if (!chain) {
        // Not under a scheduler: run it, the parent goes on when it is done.
        child.resume();
        return !child.done();
    }
    chain->stack.push_back(child);
    // Plain resume() instead of symmetric transfer: deep chains would otherwise
    // grow the stack in unoptimised and sanitizer builds.
    child.resume();
    if (chain->failed) return true;  // parent stays suspended; the scheduler drops the chain
    if (!child.done()) return true;
    chain->stack.pop_back();
    return false;
}

std::uint32_t StashPredicate(std::function<bool()> pred) {
    auto& s = Stash();
    const std::uint32_t slot = s.next++;
    if (s.next == 0) s.next = 1;
    s.slots.emplace(slot, std::move(pred));
    return slot;
}

std::function<bool()> TakePredicate(std::uint32_t slot) {
    auto& s = Stash();
    auto it = s.slots.find(slot);
    if (it == s.slots.end()) return nullptr;
    auto pred = std::move(it->second);
    s.slots.erase(it);
    return pred;
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineScheduler& RoutineScheduler::Main() {
    static RoutineScheduler scheduler;
    return scheduler;
}

RoutineHandle RoutineScheduler::Start(Routine routine, RoutineOwner owner) {
    if (!routine.valid() || routine.done()) return {};
    auto entry = std::make_unique<Entry>();
    Entry& e = *entry;
    e.id = nextId_++;
    e.key = owner.key;
    // An owner that passed a token is checked from now on; an empty token means
    // the owner tracks nothing (engine and test routines).
    const std::weak_ptr<void> empty;
    const bool hasToken = owner.alive.owner_before(empty) || empty.owner_before(owner.alive);
    if (hasToken && owner.alive.expired()) return {};  // a dead component starts nothing
    e.checkAlive = hasToken;
    e.alive = std::move(owner.alive);
    e.routine = std::move(routine);
    e.chain.stack.push_back(e.routine.handle());
    e.routine.handle().promise().chain = &e.chain;
    entries_.push_back(std::move(entry));

    const RoutineHandle handle{e.id};
    ++depth_;
    Resume(e);
    --depth_;
    Compact();
    return handle;
}

void RoutineScheduler::Resume(Entry& e) {
    e.running = true;
    for (;;) {
        auto h = e.chain.stack.back();
        h.resume();
        if (e.stopped || e.chain.failed || !h.done()) break;
        e.chain.stack.pop_back();
        if (e.chain.stack.empty()) break;
        // A child finished: its parent continues in the same resume.
    }
    e.running = false;
    if (e.stopped || e.chain.failed || e.chain.stack.empty()) Kill(e);
}

void RoutineScheduler::Kill(Entry& e) {
    if (e.dead) return;
    e.stopped = true;
    if (e.running) return;  // destroyed once its resume returns
    e.dead = true;
    e.chain.stack.clear();
    e.chain.ready = nullptr;
    // Move the frame out first: destructors of its locals may call back in here.
    Routine doomed = std::move(e.routine);
    doomed.Reset();
}

bool RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle) return false;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (e.id != handle.id) continue;
        if (e.stopped || e.dead) return false;
        ++depth_;
        Kill(e);
        --depth_;
        Compact();
        return true;
    }
    return false;
}

void RoutineScheduler::StopAll(const void* ownerKey) {
    if (!ownerKey) return;
    ++depth_;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (e.key == ownerKey && !e.dead) Kill(e);
    }
    --depth_;
    Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    for (const auto& e : entries_) {
        if (e->id == handle.id) return !e->stopped && !e->dead;
    }
    return false;
}

bool RoutineScheduler::Ready(const Entry& e) const {
    const auto& c = e.chain;
    const bool laterFrame = Time::frameCount() > c.sinceFrame;
    switch (c.kind) {
        case WaitKind::Frame:
            return laterFrame;
        case WaitKind::ScaledTime:
            return laterFrame && Time::time() + kTimeTolerance >= c.until;
        case WaitKind::RealTime:
            return laterFrame && Time::realtimeSinceStartup() + kTimeTolerance >= c.until;
        case WaitKind::Predicate:
            return !c.ready || c.ready();
        case WaitKind::EndOfFrame:
            return true;
    }
    return false;
}

void RoutineScheduler::RunPhase(bool endOfFrame) {
    ++depth_;
    // Routines started during this pass already ran to their first wait.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n && i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (e.dead || e.stopped) continue;
        if (e.checkAlive && e.alive.expired()) {
            Kill(e);
            continue;
        }
        if ((e.chain.kind == WaitKind::EndOfFrame) != endOfFrame) continue;
        if (!Ready(e)) continue;
        if (e.stopped || e.dead) continue;  // the predicate may stop it
        Resume(e);
    }
    --depth_;
    Compact();
}

void RoutineScheduler::Tick() { RunPhase(false); }
void RoutineScheduler::RunEndOfFrame() { RunPhase(true); }

void RoutineScheduler::Clear() {
    ++depth_;
    for (std::size_t i = 0; i < entries_.size(); ++i) Kill(*entries_[i]);
    --depth_;
    Compact();
}

std::size_t RoutineScheduler::Count() const {
    std::size_t n = 0;
    for (const auto& e : entries_) n += (!e->stopped && !e->dead) ? 1 : 0;
    return n;
}

void RoutineScheduler::Compact() {
    if (depth_ > 0) return;
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->dead; });
}

}  // namespace detail
}  // namespace engine
