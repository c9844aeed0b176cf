// Resamples a grid to other point counts. Multilinear interpolation is done one axis at a time, the last
// first: the same sums as over the 2^n corners of every cell, in n passes.
#include <zoepcm/lowlevel/list_passes.h>

#include <algorithm>
#include <array>
#include <limits>

#include "engine/core/memory.h"
#include "engine/core/result.h"
#include "engine/transform_builder/passes/grid_shape.h"

namespace zoepcm {
namespace {

struct Axis {
    uint16_t oldPoints;
    uint16_t newPoints;
    uint32_t range;  // of positions along the axis: as many as the table has values
};

struct Cell {
    size_t index;
    float fraction;
};

Cell locate(const Axis& axis, uint32_t position) {
    const size_t lastCell = axis.oldPoints - 2;
    if (position >= axis.range - 1) return {lastCell, 1.0f};
    const float spacing = static_cast<float>(axis.range) / static_cast<float>(axis.oldPoints - 1);
    const auto at = static_cast<float>(position);
    const size_t index = std::min(static_cast<size_t>(at / spacing), lastCell);
    return {index, std::max((at - static_cast<float>(index) * spacing) / spacing, 0.0f)};
}

// Both products and their sum are each rounded to single precision: that rounding decides about one value in
// a hundred by a code. The build forbids fusing them into a multiply-add, which would round only once.
float blend(float low, float high, float fraction) {
    const float lowShare = low * (1.0f - fraction);
    const float highShare = high * fraction;
    return lowShare + highShare;
}

// NOLINTBEGIN(misc-no-recursion): one level for each input.

// A slab is the part of a grid that lies under one point of an axis. Only the two that are being blended
// exist in single precision, because the whole grid would take four times the memory of the result.
template <typename Value>
class Resampler {
public:
    Resampler(EngineContext* context, std::span<const uint16_t> oldPoints,
              std::span<const uint16_t> newPoints, uint32_t outputs)
        : context_(context), oldPoints_(oldPoints), newPoints_(newPoints), outputs_(outputs) {
        for (size_t input = 0; input < oldPoints.size(); ++input) {
            slabSizes_[input] = {static_cast<size_t>(valueCount(oldPoints.subspan(input + 1), outputs)),
                                 static_cast<size_t>(valueCount(newPoints.subspan(input + 1), outputs))};
        }
    }

    // Resamples what lies at `from` along `input` and all later inputs.
    template <typename Out>
    EngineError resample(size_t input, const Value* from, Out* to) {
        if (input == oldPoints_.size()) {
            std::copy_n(from, outputs_, to);
            return MOX_OK;
        }
        const Axis axis = {oldPoints_[input], newPoints_[input], uint32_t{kLargest} + 1};
        const auto [oldSlab, newSlab] = slabSizes_[input];
        const float spacing = static_cast<float>(axis.range) / static_cast<float>(axis.newPoints - 1);
        uint32_t position = 0;
        for (size_t point = 0; point < axis.newPoints; ++point, to += newSlab) {
            const auto [index, fraction] = locate(axis, position);
            if (fraction == 0 || fraction == 1) {
                TRY(resample(input + 1, from + (fraction == 0 ? index : index + 1) * oldSlab, to));
            } else {
                TRY_ASSIGN(const float* low, slab(input, index, from + index * oldSlab, newSlab));
                TRY_ASSIGN(const float* high, slab(input, index + 1, from + (index + 1) * oldSlab, newSlab));
                for (size_t i = 0; i < newSlab; ++i) store(blend(low[i], high[i], fraction), to[i]);
            }
            position = static_cast<uint32_t>(static_cast<float>(position) + spacing);
        }
        return MOX_OK;
    }

private:
    static constexpr Value kLargest = std::numeric_limits<Value>::max();

    struct KeptSlab {
        const Value* origin = nullptr;
        Block<float> values;
    };

    static void store(float value, float& to) { to = value; }
    static void store(float value, Value& to) {
        to = static_cast<Value>(std::min(value + 0.5f, float{kLargest}));
    }

    // The resampled slab under an old point. Even and odd points each have a place, so neighbours can meet.
    Result<const float*> slab(size_t input, size_t point, const Value* origin, size_t size) {
        KeptSlab& kept = slabs_[input][point % 2];
        if (!kept.values) kept.values = allocateForOverwrite<float>(context_, size);
        if (!kept.values) return MOX_ERR_NO_MEMORY;
        if (std::exchange(kept.origin, origin) != origin)
            TRY(resample(input + 1, origin, kept.values.data()));
        return kept.values.data();
    }

    EngineContext* context_;
    std::span<const uint16_t> oldPoints_;
    std::span<const uint16_t> newPoints_;
    uint32_t outputs_;
    std::array<std::pair<size_t, size_t>, MOX_MAX_CHANNELS> slabSizes_;  // old and new
    std::array<std::array<KeptSlab, 2>, MOX_MAX_CHANNELS> slabs_;
};

// NOLINTEND(misc-no-recursion)

template <typename Value>
Result<void*> resampleGrid(EngineContext* context, const Value* grid, std::span<const uint16_t> oldPoints,
                           std::span<const uint16_t> newPoints, uint32_t outputs) {
    // Nine inputs of four points each would turn a profile of less than a megabyte into a gigabyte.
    constexpr uint64_t kValueLimit = uint64_t{1} << 29;
    const uint64_t count = valueCount(newPoints, outputs);
    if (count >= kValueLimit) return MOX_ERR_NO_MEMORY;
    Block<Value> table = allocateForOverwrite<Value>(context, count);
    if (!table) return MOX_ERR_NO_MEMORY;
    TRY(Resampler<Value>(context, oldPoints, newPoints, outputs).resample(0, grid, table.data()));
    return static_cast<void*>(table.release());
}

}  // namespace
}  // namespace zoepcm

using namespace zoepcm;

EngineError nBstretchnDTbl(EngineContext* context, const uint16_t* oldPoints, const uint16_t* newPoints,
                           const void* grid, uint32_t inputs, uint32_t outputs, uint32_t bytesPerValue,
                           void** resampled) {
    if (resampled) *resampled = nullptr;
    if (!context) return MOX_ERR_NO_CONTEXT;
    if (!grid || !oldPoints || !newPoints || !resampled) return MOX_ERR_MISSING_ARGUMENT;
    if (inputs == 0 || inputs > MOX_MAX_CHANNELS || outputs == 0) return MOX_ERR_INVALID_PROFILE;
    const std::span from(oldPoints, inputs);
    const std::span to(newPoints, inputs);
    if (std::ranges::min(from) < 2 || std::ranges::min(to) < 2) return MOX_ERR_INVALID_PROFILE;

    TRY_ASSIGN(*resampled,
               bytesPerValue == 1
                   ? resampleGrid(context, static_cast<const uint8_t*>(grid), from, to, outputs)
                   : resampleGrid(context, static_cast<const uint16_t*>(grid), from, to, outputs));
    return MOX_OK;
}
