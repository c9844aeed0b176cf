// The simple rule and tetrahedral interpolation, one pixel at a time.
#include "frontend/ct/separation.h"

#include <emmintrin.h>

#include "base/exported_table.h"
#include "base/processor.h"
#include "frontend/ct/grid.h"
#include "frontend/ct/separation_avx2.h"

namespace zoepcm::ct {
namespace {

// Where a code falls on one axis. The fraction is in the high half of a word and the axis's stride in the low
// half, so sorting the words by fraction sorts the axes too.
struct Place {
    uint32_t offset;
    uint32_t fractionAndStride;
};

// The last node counts as the far end of the cell before it, so that every cell has a next node.
template <typename Grid, uint32_t kStride>
constexpr auto kPlaces = tabulate<Place, 256>([](uint32_t code) {
    const uint32_t position = positionOf<Grid>(code);
    const uint32_t cell = std::min(position / Grid::kStep, Grid::kNodes - 2);
    return Place{cell * kStride, (position - cell * Grid::kStep) << 16 | kStride};
});

// The four nodes around a colour. Their weights add up to the grid's step.
struct Tetrahedron {
    uint32_t nodes[4];
    uint32_t weights[4];
};

// Its corners are a walk across the cell, along the axis of the largest fraction first.
template <typename Grid>
inline Tetrahedron locate(Rgb color) {
    constexpr uint32_t kStrideR = 1, kStrideG = Grid::kNodes, kStrideB = kStrideG * Grid::kNodes;
    const auto& [offsetR, axisR] = kPlaces<Grid, kStrideR>[color.r];
    const auto& [offsetG, axisG] = kPlaces<Grid, kStrideG>[color.g];
    const auto& [offsetB, axisB] = kPlaces<Grid, kStrideB>[color.b];

    // Of two or three values, exclusive or with the known ones leaves the other. Comparing them once more
    // would compile to a branch that no processor predicts.
    const uint32_t higherOfRG = std::max(axisR, axisG);
    const uint32_t high = std::max(higherOfRG, axisB);
    const uint32_t low = std::min(axisR ^ axisG ^ higherOfRG, axisB);
    const uint32_t largest = high >> 16, middle = (axisR ^ axisG ^ axisB ^ high ^ low) >> 16,
                   least = low >> 16;

    const uint32_t first = offsetR + offsetG + offsetB;
    const uint32_t last = first + kStrideR + kStrideG + kStrideB;
    return {{first, first + (high & 0xFFFF), last - (low & 0xFFFF), last},
            {Grid::kStep - largest, largest - middle, middle - least, least}};
}

// The weighted sums of a node's four parts. With every other part masked out, each of the two that are left
// has room for its sum, and one multiplication serves both.
template <typename Node>
inline std::array<uint32_t, 4> weigh(const void* table, const Tetrahedron& around) {
    constexpr int kPartBits = 8 * sizeof(Node) / 4;
    constexpr Node kLowHalf = (Node{1} << 2 * kPartBits) - 1;
    constexpr Node kEvenParts = ((Node{1} << kPartBits) - 1) * (kLowHalf + 2);
    Node even = 0, odd = 0;
#pragma GCC unroll 4
    for (int corner = 0; corner < 4; ++corner) {
        const auto node = loadNode<Node>(table, around.nodes[corner]);
        even += (node & kEvenParts) * around.weights[corner];
        odd += (node >> kPartBits & kEvenParts) * around.weights[corner];
    }
    return {static_cast<uint32_t>(even & kLowHalf), static_cast<uint32_t>(odd & kLowHalf),
            static_cast<uint32_t>(even >> 2 * kPartBits), static_cast<uint32_t>(odd >> 2 * kPartBits)};
}

template <typename Grid, uint32_t (*kLevelOfSum)(uint32_t)>
inline Inks interpolateBytes(const void* table, Rgb color) {
    const auto [c, m, y, k] = weigh<uint32_t>(table, locate<Grid>(color));
    return eachInk(Inks{y, m, c, k}, kLevelOfSum);
}

template <typename Grid>
inline Inks interpolateWords(const void* table, Rgb color) {
    const auto [y, k, c, m] = weigh<uint64_t>(table, locate<Grid>(color));
    return eachInk(Inks{y, m, c, k}, [](uint32_t sum) { return sum / (16 * Grid::kStep); });
}

constexpr uint32_t to8Bits(uint32_t sumOf17) {
    return sumOf17 / Grid16::kStep;
}

// 3855 / 4096 stands for 16 / 17.
constexpr uint32_t to12Bits(uint32_t sumOf17) {
    return (sumOf17 * 3855 + 2048) >> 12;
}

constexpr uint32_t to10Bits(uint32_t sumOf17) {
    return to12Bits(sumOf17) >> 2;
}

constexpr uint32_t doubled(uint32_t sumOf8) {
    return 2 * sumOf8;
}

// Black takes over all that the three complements have in common.
inline Inks simpleRule(const void*, Rgb color) {
    const uint32_t lightest = std::max(std::max(color.r, color.g), color.b);
    const Inks inks = {lightest - color.b, lightest - color.g, lightest - color.r, 255 - lightest};
    return eachInk(inks, [](uint32_t ink) { return ink * kLevelsPerCode; });
}

// Levels stay far below the sign bit, so a signed minimum limits all four at once.
template <Inks (*kRule)(const void*, Rgb)>
void applyRule(const Separation& separation, const uint32_t* colors, size_t count, Levels* levels) {
    const void* table = separation.table;
    const auto limits = std::bit_cast<uint64_t>(levelsOf(eachInk(separation.limits, curveIndex)));
    for (size_t i = 0; i < count; ++i) {
        const auto [y, m, c, k] = kRule(table, rgbOf(colors[i]));
        const __m128i inks = _mm_setr_epi32(y | m << 16, c | k << 16, 0, 0);
        _mm_storeu_si64(levels + i, _mm_min_epi16(inks, _mm_loadu_si64(&limits)));
    }
}

auto ruleOf(Method method) {
    switch (method) {
    case Method::Bytes16To8Bits: return &applyRule<interpolateBytes<Grid16, to8Bits>>;
    case Method::Bytes16To10Bits: return &applyRule<interpolateBytes<Grid16, to10Bits>>;
    case Method::Bytes16To12Bits: return &applyRule<interpolateBytes<Grid16, to12Bits>>;
    case Method::Bytes32To12Bits: return &applyRule<interpolateBytes<Grid32, doubled>>;
    case Method::Words16To12Bits: return &applyRule<interpolateWords<Grid16>>;
    case Method::Words32To12Bits: return &applyRule<interpolateWords<Grid32>>;
    default: return &applyRule<simpleRule>;
    }
}

}  // namespace

Levels separate(const Separation& separation, Rgb color) {
    const uint32_t word = colorWordOf(color);
    Levels levels;
    ruleOf(separation.method)(separation, &word, 1, &levels);
    return levels;
}

void readBatch(RgbLine line, size_t count, Batch& batch) {
    for (size_t i = hasAvx2() ? readBatchAvx2(line, count, batch) : 0; i < count; ++i) {
        const Rgb color = line[i];
        batch.colors[i] = colorWordOf(color);
        batch.cacheIndices[i] = cacheIndexOf(color);
    }
}

void separateBatch(const Separation& separation, size_t count, Batch& batch) {
    const size_t done = hasAvx2() ? separateBatchAvx2(separation, count, batch) : 0;
    ruleOf(separation.method)(separation, batch.colors + done, count - done, batch.levels + done);
}

}  // namespace zoepcm::ct
