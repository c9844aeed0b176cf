// Resamples a grid to other point counts. Multilinear interpolation is done one axis at a time, the last
// first: the same sums as over the 2^n corners of every cell, in n passes.
#include <zoepcm/lowlevel/list_passes.h>

#include <algorithm>
#include <limits>

#include "engine/build/passes/grid_shape.h"
#include "engine/core/memory.h"
#include "engine/core/result.h"

namespace zoepcm {
namespace {

// Both point counts must be at least 2, which nBstretchnDTbl checks: spacings divide by the count
// less one.
struct Axis {
    uint16_t oldPoints;
    uint16_t newPoints;
    uint32_t range;  // of positions along the axis: as many as the table has values
};

// The old point below a position, and the weight of the point after it. The index stops at the
// last but one, so that a following point exists.
struct Cell {
    size_t index;
    float fraction;
};

// With 3 old points over a range of 256 the spacing is 128. Position 192 lies at 1.5 spacings,
// which gives index 1 and fraction 0.5.
Cell locate(const Axis& axis, uint32_t position) {
    const size_t lastCell = axis.oldPoints - 2;
    // The top position is one less than the range, so division would give it 127/128 in that
    // example. Pinning it makes the end reproduce the last old point exactly.
    if (position >= axis.range - 1) return {lastCell, 1.0f};
    const float spacing = static_cast<float>(axis.range) / static_cast<float>(axis.oldPoints - 1);
    const auto at = static_cast<float>(position);
    // The bounds here and on the fraction catch quotients that rounding has pushed just past a
    // cell's edge.
    const size_t index = std::min(static_cast<size_t>(at / spacing), lastCell);
    return {index, std::max((at - static_cast<float>(index) * spacing) / spacing, 0.0f)};
}

// Rounded once, to the single precision in which it waits for the next axis.
float blend(double low, double high, double fraction) {
    return static_cast<float>(low * (1 - fraction) + high * fraction);
}

// `values` is a number of slabs, each of one row for every point of the axis.
Result<Block<float>> resampleAxis(EngineContext* context, const Block<float>& values, const Axis& axis,
                                  size_t rowLength) {
    // A 2x2x2 grid with 3 outputs has 24 values. Along its last axis a row is 3 long, which makes
    // 4 slabs.
    const size_t slabs = values.size() / rowLength / axis.oldPoints;
    Block<float> resampled =
        allocateForOverwrite<float>(context, uint64_t{slabs} * axis.newPoints * rowLength);
    if (!resampled) return MOX_ERR_NO_MEMORY;

    const float spacing = static_cast<float>(axis.range) / static_cast<float>(axis.newPoints - 1);
    uint32_t position = 0;
    for (size_t point = 0; point < axis.newPoints; ++point) {
        const auto [index, fraction] = locate(axis, position);
        for (size_t slab = 0; slab < slabs; ++slab) {
            const float* low = &values[(slab * axis.oldPoints + index) * rowLength];
            const float* high = low + rowLength;
            float* row = &resampled[(slab * axis.newPoints + point) * rowLength];
            for (size_t i = 0; i < rowLength; ++i) row[i] = blend(low[i], high[i], fraction);
        }
        // The position is cut to a whole number at each step and the next step starts from there.
        // Eight points over 256 step by 36.57 and put the third at 72, where multiplying would
        // give 73.
        position = static_cast<uint32_t>(static_cast<float>(position) + spacing);
    }
    return resampled;
}

template <typename Value>
Result<void*> resampleGrid(EngineContext* context, const Value* grid, std::span<const uint16_t> oldPoints,
                           std::span<const uint16_t> newPoints, uint32_t outputs) {
    constexpr Value kLargest = std::numeric_limits<Value>::max();
    const uint64_t newCount = valueCount(newPoints, outputs);
    // The last pass holds the whole new grid as floats, so that size sets the limit even for 8-bit
    // tables.
    if (newCount > kMaxAllocation / sizeof(float)) return MOX_ERR_NO_MEMORY;
    Block<float> values = allocateForOverwrite<float>(context, valueCount(oldPoints, outputs));
    if (!values) return MOX_ERR_NO_MEMORY;
    std::copy_n(grid, values.size(), values.data());

    // A row covers the outputs and every axis already done, at its new count. Going from 2x2x2 to
    // 3x3x3 with 3 outputs, rows are 3, 9 and 27 long and the values grow from 24 to 36, 54 and
    // 81.
    size_t rowLength = outputs;
    for (size_t i = oldPoints.size(); i-- > 0;) {
        const Axis axis = {oldPoints[i], newPoints[i], uint32_t{kLargest} + 1};
        TRY_ASSIGN(values, resampleAxis(context, values, axis, rowLength));
        rowLength *= axis.newPoints;
    }

    Block<Value> table = allocateForOverwrite<Value>(context, newCount);
    if (!table) return MOX_ERR_NO_MEMORY;
    // Adding a half before the cut rounds to the nearest code. The bound keeps 255 + 0.5 at 255.
    std::ranges::transform(values, table.begin(), [&](float value) {
        return static_cast<Value>(std::min(value + 0.5f, float{kLargest}));
    });
    return static_cast<void*>(table.release());
}

}  // namespace
}  // namespace zoepcm

using namespace zoepcm;

EngineError nBstretchnDTbl(EngineContext* context, const uint16_t* oldPoints, const uint16_t* newPoints,
                           const void* grid, uint32_t inputs, uint32_t outputs, uint32_t bytesPerValue,
                           void** resampled) {
    // Cleared before the checks, so that a refused call leaves null. On success the caller owns
    // the table and frees it through the context's callback.
    if (resampled) *resampled = nullptr;
    if (!context) return MOX_ERR_NO_CONTEXT;
    if (!grid || !oldPoints || !newPoints || !resampled) return MOX_ERR_MISSING_ARGUMENT;
    // No inputs must be refused before the minimum is taken below, which needs a range that is not
    // empty.
    if (inputs == 0 || inputs > MOX_MAX_CHANNELS || outputs == 0) return MOX_ERR_INVALID_PROFILE;
    const std::span from(oldPoints, inputs);
    const std::span to(newPoints, inputs);
    if (std::ranges::min(from) < 2 || std::ranges::min(to) < 2) return MOX_ERR_INVALID_PROFILE;

    // One byte per value selects 8-bit codes; any other width is read as 16-bit.
    TRY_ASSIGN(*resampled,
               bytesPerValue == 1
                   ? resampleGrid(context, static_cast<const uint8_t*>(grid), from, to, outputs)
                   : resampleGrid(context, static_cast<const uint16_t*>(grid), from, to, outputs));
    return MOX_OK;
}
