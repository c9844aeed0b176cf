// The two grids of colour tables: where a channel's code falls between their nodes.
#pragma once

#include <cstdint>

#include "base/bytes.h"
#include "frontend/common/grid16.h"

namespace zoepcm::ct {

// Along an axis, the nodes are kStep positions apart.
struct Grid16 {
    static constexpr uint32_t kNodes = grid16::kNodes;
    static constexpr uint32_t kStep = grid16::kStep;
};

struct Grid32 {
    static constexpr uint32_t kNodes = 32;
    static constexpr uint32_t kStep = 8;
};

template <typename Grid>
inline constexpr uint32_t kLastPosition = (Grid::kNodes - 1) * Grid::kStep;

template <typename Grid>
constexpr uint32_t positionOf(uint32_t code) {
    return code * kLastPosition<Grid> / 255;
}

// A whole node as one integer. Nothing says that a module aligns its tables.
template <typename Node>
Node loadNode(const void* table, uint32_t node) {
    return loadUnaligned<Node>(static_cast<const uint8_t*>(table) + node * sizeof(Node));
}

}  // namespace zoepcm::ct
