// Events: listeners that change the listener list while the event fires, and
// connections that unsubscribe when they go.
#include "engine/core/event.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using engine::Event;

namespace {

TEST(EventTest, ChangesWhileRaisingTakeEffectAsDocumented) {
    Event<int> ev;
    std::vector<std::string> seen;
    Event<int>::Id b = 0, self = 0;
    bool added = false;
    ev.Add([&](int n) {
        seen.push_back("a" + std::to_string(n));
        ev.Remove(b);  // removed before its turn: skipped at once
        if (!added) {
            added = true;
            ev.Add([&](int m) { seen.push_back("late" + std::to_string(m)); });  // from the next raise
        }
    });
    b = ev.Add([&](int n) { seen.push_back("b" + std::to_string(n)); });
    self = ev.Add([&](int n) {
        seen.push_back("once" + std::to_string(n));
        ev.Remove(self);
    });
    ev.Raise(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "once1"}));
    seen.clear();
    ev.Raise(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"a2", "late2"}));
    EXPECT_EQ(ev.Count(), 2u);
}

TEST(EventTest, ClearWhileRaisingStopsTheRestAndKeepsLaterAdds) {
    Event<> ev;
    std::vector<std::string> seen;
    ev.Add([&] {
        seen.push_back("first");
        ev.Clear();
        ev.Add([&] { seen.push_back("c"); });
        ev.Add([&] { seen.push_back("d"); });
    });
    ev.Add([&] { seen.push_back("cleared"); });
    ev.Raise();
    EXPECT_EQ(seen, (std::vector<std::string>{"first"}));
    seen.clear();
    ev.Raise();
    EXPECT_EQ(seen, (std::vector<std::string>{"c", "d"}));
    EXPECT_EQ(ev.Count(), 2u);
}

TEST(EventTest, ConnectionsUnsubscribeWhenTheyGo) {
    auto ev = std::make_unique<Event<int>>();
    int total = 0;
    std::optional<Event<int>::Connection> scoped = ev->Connect([&](int n) { total += n; });
    Event<int>::Connection moved = ev->Connect([&](int n) { total += 10 * n; });
    Event<int>::Connection target = std::move(moved);  // the subscription follows the move
    ev->Raise(1);
    EXPECT_EQ(total, 11);
    scoped.reset();
    ev->Raise(1);
    EXPECT_EQ(total, 21);
    // A connection may disconnect from inside its own listener...
    Event<int>::Connection selfish;
    selfish = ev->Connect([&](int) { selfish.Disconnect(); ++total; });
    ev->Raise(0);
    ev->Raise(0);
    EXPECT_EQ(total, 22);
    // ...and may outlive its event.
    ev.reset();
    EXPECT_FALSE(target.Connected());
    target.Disconnect();
}

// A listener may destroy the object that owns the event it is called from.
TEST(EventTest, AListenerMayDestroyTheEventsOwner) {
    struct Owner {
        Event<> changed;
    };
    auto owner = std::make_unique<Owner>();
    int after = 0;
    owner->changed.Add([&] { owner.reset(); });
    owner->changed.Add([&] { ++after; });  // still called: the raise holds the listeners
    owner->changed.Raise();
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(after, 1);
}

}  // namespace
