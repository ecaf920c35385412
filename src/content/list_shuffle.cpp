#include "content/list_shuffle.h"

#include "engine/core/random.h"

namespace quiz {

std::mt19937 FreshShuffleGenerator() { return std::mt19937(engine::Random::Engine()()); }

}  // namespace quiz
