#pragma once
// Coins the player sees won fly to the coin counter, and the counter counts them
// in as they land. The balance itself changes at once (and is saved at once);
// only the number on the counter lags behind while coins are in the air.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class GameObject;
}

namespace Brightfold {
class BFUICollectorCaller;
}

namespace quiz {

class CoinFlights {
  public:
    // The game scene's coin collector serves this asset.
    static constexpr const char* kCoinsCaller = "details/collectors/Coins";
    static constexpr int kIcons = 3;

    // Flies `icons` coins from `source` for a gain of `coins`; each landing adds
    // its share to the counter (the last one the rest). With no collector on the
    // screen, or nothing to fly, the counter shows the gain at once.
    static void Fly(const std::shared_ptr<Brightfold::BFUICollectorCaller>& caller, engine::GameObject* source,
                    std::int32_t coins, int icons = kIcons);
    static void Fly(engine::GameObject* source, std::int32_t coins, int icons = kIcons);

    // What the counter shows for `balance`: coins still in the air are not on it.
    static std::int32_t Shown(std::int32_t balance);
    // Coins in the air whose collector is still alive.
    static std::int32_t InFlight();

  private:
    static void RefreshCounter();
};

}  // namespace quiz
