#pragma once
// Layer masks for queries: bit n stands for layer n.
#include <cstdint>

namespace k9 {

inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

struct LayerMask {
    static constexpr uint32_t Layer(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }
    // An object on a layer outside 0..31 matches no mask.
    static constexpr bool Contains(uint32_t mask, int layer) { return (mask & Layer(layer)) != 0; }
};

}  // namespace k9
