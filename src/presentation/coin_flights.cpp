/*
 * Keeps a list of gains whose coins are still in the air and subtracts their sum from the balance
 * to be shown. Fly adds an entry and starts the collector; each landing then lowers that entry,
 * prunes the list and refreshes the counter. The list is static, so flights from different callers
 * add up in one sum.
 */
#include "presentation/coin_flights.h"

#include <algorithm>
#include <vector>

#include "core/game_controller.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "presentation/bf_ui_collector_caller.h"

namespace quiz {

namespace {

// One gain on its way. Its collector going away or out of sight (the scene is
// left, the top bar hidden) drops it: its routines no longer run, so the counter
// shows the balance whole rather than wait for coins that never land.
struct Flight {
    engine::Ref<engine::Component> collector;
    std::int32_t remaining = 0;
};

bool Flying(const engine::Component* collector) { return collector && collector->isActiveAndEnabled(); }

std::vector<std::shared_ptr<Flight>>& Flights() {
    static std::vector<std::shared_ptr<Flight>> flights;
    return flights;
}

void Prune() {
    auto& flights = Flights();
    flights.erase(std::remove_if(flights.begin(), flights.end(),
                                 [](const auto& f) { return !Flying(f->collector.get()) || f->remaining <= 0; }),
                  flights.end());
}

}  // namespace

void CoinFlights::RefreshCounter() {
    if (auto& refresh = GameController::Hooks().refreshCoinsDisplay) refresh();
}

void CoinFlights::Fly(const std::shared_ptr<Brightfold::BFUICollectorCaller>& caller, engine::GameObject* source,
                      std::int32_t coins, int icons) {
    if (!caller || !caller->IsServed() || !Flying(caller->server.get()) || coins <= 0 || icons <= 0) {
        RefreshCounter();
        return;
    }
    auto flight = std::make_shared<Flight>();
    flight->collector = caller->server;
    flight->remaining = coins;
    // Listed before the refresh, so the counter does not jump to the full balance and then fall
    // back.
    Flights().push_back(flight);
    RefreshCounter();

    // Whole coins only: 10 coins on 3 icons give a share of 3, so the remainder goes 10, 7, 4, and
    // the last landing clears it to 0.
    const std::int32_t share = coins / icons;
    auto landed = std::make_shared<int>(0);
    // The list alone keeps a flight alive between landings, so once a flight is pruned its later
    // landings find nothing and return.
    std::weak_ptr<Flight> weak = flight;
    caller->Collect(
        source, nullptr, icons, caller->_interval, caller->_intervalTime, caller->_movementDuration, caller->IsFollow,
        [weak, landed, share, icons] {
            auto f = weak.lock();
            if (!f) return;
            ++*landed;
            f->remaining = *landed >= icons ? 0 : f->remaining - share;
            Prune();
            RefreshCounter();
        },
        nullptr);
}

void CoinFlights::Fly(engine::GameObject* source, std::int32_t coins, int icons) {
    Fly(Brightfold::BFUICollectorCaller::Load(kCoinsCaller), source, coins, icons);
}

std::int32_t CoinFlights::InFlight() {
    Prune();
    std::int32_t sum = 0;
    for (const auto& f : Flights()) sum += f->remaining;
    return sum;
}

std::int32_t CoinFlights::Shown(std::int32_t balance) { return balance - InFlight(); }

}  // namespace quiz
