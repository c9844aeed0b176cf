// The first half of converting a colour: from RGB to four ink levels, by the simple rule or by tetrahedral
// interpolation in a module's table. Curves make up the second half.
#pragma once

#include "frontend/common/color_cache.h"
#include "frontend/ct/ink.h"
#include "frontend/ct/line.h"

namespace zoepcm::ct {

// Named for the table's nodes, how many it has to an axis, and the width of the levels that come out.
enum class Method {
    SimpleRule,  // no table; 12 bits
    Bytes16To8Bits,
    Bytes16To10Bits,
    Bytes16To12Bits,
    Bytes32To12Bits,
    Words16To12Bits,
    Words32To12Bits,
};

struct Separation {
    Method method;
    const void* table;
    Levels limits = kFullInk;  // no level comes out above these, nor above CT_FULL_INK
};

Levels separate(const Separation& separation, Rgb color);

// Lines are worked on in batches, so that the arithmetic can be done for many pixels at once.
inline constexpr size_t kBatchSize = 64;

struct Batch {
    uint32_t colors[kBatchSize];
    uint32_t cacheIndices[kBatchSize];
    Levels levels[kBatchSize];
};

// Fills in the first `count` colours, and their places in the cache.
void readBatch(RgbLine line, size_t count, Batch& batch);

// Fills in the levels of those colours.
void separateBatch(const Separation& separation, size_t count, Batch& batch);

}  // namespace zoepcm::ct
