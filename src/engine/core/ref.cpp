#include "engine/core/ref.h"

namespace engine::detail {

namespace {
std::vector<std::uint32_t>& FreeSlots() {
    static std::vector<std::uint32_t> free;
    return free;
}
}  // namespace

std::vector<std::uint32_t>& Handles::Generations() {
    static std::vector<std::uint32_t> generations(1, 0);  // slot 0 is never handed out
    return generations;
}

HandleId Handles::Acquire() {
    auto& g = Generations();
    auto& free = FreeSlots();
    if (!free.empty()) {
        std::uint32_t index = free.back();
        free.pop_back();
        return {index, g[index]};
    }
    g.push_back(1);
    return {static_cast<std::uint32_t>(g.size() - 1), 1};
}

void Handles::Release(HandleId id) {
    auto& g = Generations();
    if (!Valid(id)) return;
    ++g[id.index];
    if (g[id.index] == 0) g[id.index] = 1;  // wrapped: 0 would never match anyway, skip it
    FreeSlots().push_back(id.index);
}

}  // namespace engine::detail
