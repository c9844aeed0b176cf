// The grid of 16 nodes at the codes 0, 17, ... 255, on which the modules' colour tables are sampled.
#pragma once

#include <algorithm>
#include <cstdint>

namespace zoepcm::grid16 {

inline constexpr uint32_t kNodes = 16;
inline constexpr uint32_t kStep = 17;

constexpr uint32_t cellOf(uint32_t code) {
    return code / kStep;
}

constexpr uint32_t fractionOf(uint32_t code) {
    return code % kStep;
}

constexpr uint32_t nextNode(uint32_t node) {
    return std::min(node + 1, kNodes - 1);
}

}  // namespace zoepcm::grid16
