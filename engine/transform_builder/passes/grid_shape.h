// The size of a grid table.
#pragma once

#include <span>

#include "engine/core/checked_size.h"

namespace zoepcm {

constexpr uint64_t valueCount(std::span<const uint16_t> points, uint32_t outputs) {
    uint64_t count = outputs;
    for (const uint16_t axisPoints : points) count = checkedProduct(count, axisPoints);
    return count;
}

}  // namespace zoepcm
