// The arithmetic of separation.cpp for eight pixels at a time, one to each 32-bit lane.
#include "frontend/ct/separation_avx2.h"

#include <immintrin.h>

#include "base/bytes.h"
#include "base/processor.h"
#include "frontend/ct/grid.h"

namespace zoepcm::ct {
namespace {

constexpr size_t kLanes = 8;

using Lanes = uint32_t __attribute__((vector_size(32)));

ZOEPCM_AVX2 inline Lanes least(Lanes a, Lanes b) {
    return a < b ? a : b;
}

ZOEPCM_AVX2 inline Lanes greatest(Lanes a, Lanes b) {
    return a < b ? b : a;
}

ZOEPCM_AVX2 inline Lanes atMost(Lanes a, uint32_t limit) {
    return least(a, Lanes{} + limit);
}

// Eight table entries, as vectors of 32 bytes. Single loads are no slower than the gather instructions, which
// some processors run in microcode and QEMU 7.2 gets wrong for one of the index registers.
template <typename Node>
inline Node nodeAt(const void* table, uint32_t node) {
    return loadUnaligned<Node>(static_cast<const uint8_t*>(table) + node * sizeof(Node));
}

ZOEPCM_AVX2 inline Lanes byteNodes(const void* table, const uint32_t* nodes) {
    const auto at = [=](int lane) { return nodeAt<uint32_t>(table, nodes[lane]); };
    return Lanes{at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7)};
}

struct WordNodes {
    Lanes yk, cm;
};

ZOEPCM_AVX2 inline WordNodes wordNodes(const void* table, const uint32_t* nodes) {
    const auto at = [=](int lane) { return nodeAt<long long>(table, nodes[lane]); };
    const auto a = Lanes(__m256i{at(0), at(1), at(4), at(5)}), b = Lanes(__m256i{at(2), at(3), at(6), at(7)});
    return {__builtin_shufflevector(a, b, 0, 2, 8, 10, 4, 6, 12, 14),
            __builtin_shufflevector(a, b, 1, 3, 9, 11, 5, 7, 13, 15)};
}

struct Channels {
    Lanes r, g, b;
};

ZOEPCM_AVX2 inline Channels channelsOf(Lanes colors) {
    return {colors & 0xFF, colors >> 8 & 0xFF, colors >> 16};
}

struct InkLanes {
    Lanes y, m, c, k;
};

// Exact below 69,632.
ZOEPCM_AVX2 inline Lanes dividedBy17(Lanes x) {
    return x * 61681 >> 20;
}

// Exact below 65,536.
ZOEPCM_AVX2 inline Lanes dividedBy255(Lanes x) {
    return x * 32897 >> 23;
}

template <typename Grid>
ZOEPCM_AVX2 inline Lanes dividedByStep(Lanes x) {
    return Grid::kStep == 17 ? dividedBy17(x) : x / Grid::kStep;
}

struct Axis {
    Lanes offset, fractionAndStride;
};

template <typename Grid, uint32_t kStride>
ZOEPCM_AVX2 inline Axis place(Lanes code) {
    const Lanes position = kLastPosition<Grid> == 255 ? code : dividedBy255(code * kLastPosition<Grid>);
    const Lanes cell = atMost(dividedByStep<Grid>(position), Grid::kNodes - 2);
    return {cell * kStride, (position - cell * Grid::kStep) << 16 | kStride};
}

struct Tetrahedra {
    Lanes nodes[4];
    Lanes weights[4];
};

template <typename Grid>
ZOEPCM_AVX2 inline Tetrahedra locate(Channels colors) {
    constexpr uint32_t kStrideR = 1, kStrideG = Grid::kNodes, kStrideB = kStrideG * Grid::kNodes;
    const auto [offsetR, axisR] = place<Grid, kStrideR>(colors.r);
    const auto [offsetG, axisG] = place<Grid, kStrideG>(colors.g);
    const auto [offsetB, axisB] = place<Grid, kStrideB>(colors.b);
    const Lanes high = greatest(greatest(axisR, axisG), axisB);
    const Lanes low = least(least(axisR, axisG), axisB);
    const Lanes largest = high >> 16, middle = (axisR ^ axisG ^ axisB ^ high ^ low) >> 16,
                smallest = low >> 16;

    const Lanes first = offsetR + offsetG + offsetB;
    const Lanes last = first + (kStrideR + kStrideG + kStrideB);
    return {{first, first + (high & 0xFFFF), last - (low & 0xFFFF), last},
            {Grid::kStep - largest, largest - middle, middle - smallest, smallest}};
}

ZOEPCM_AVX2 inline Lanes to12Bits(Lanes sumOf17) {
    return (sumOf17 * 3855 + 2048) >> 12;
}

ZOEPCM_AVX2 inline Lanes to10Bits(Lanes sumOf17) {
    return to12Bits(sumOf17) >> 2;
}

ZOEPCM_AVX2 inline Lanes doubled(Lanes sumOf8) {
    return sumOf8 * 2;
}

template <typename Grid, Lanes (*kLevelOfSum)(Lanes)>
ZOEPCM_AVX2 inline InkLanes interpolateBytes(const void* table, Channels colors) {
    const Tetrahedra around = locate<Grid>(colors);
    Lanes cy = {}, mk = {};
#pragma GCC unroll 4
    for (int corner = 0; corner < 4; ++corner) {
        const Lanes node = byteNodes(table, reinterpret_cast<const uint32_t*>(&around.nodes[corner]));
        cy += (node & 0x00FF00FF) * around.weights[corner];
        mk += (node >> 8 & 0x00FF00FF) * around.weights[corner];
    }
    return {kLevelOfSum(cy >> 16), kLevelOfSum(mk & 0xFFFF), kLevelOfSum(cy & 0xFFFF), kLevelOfSum(mk >> 16)};
}

template <typename Grid>
ZOEPCM_AVX2 inline Lanes levelOfWordSum(Lanes sum) {
    return dividedByStep<Grid>(sum / 16);
}

template <typename Grid>
ZOEPCM_AVX2 inline InkLanes interpolateWords(const void* table, Channels colors) {
    const Tetrahedra around = locate<Grid>(colors);
    InkLanes sums = {};
#pragma GCC unroll 4
    for (int corner = 0; corner < 4; ++corner) {
        const auto [yk, cm] = wordNodes(table, reinterpret_cast<const uint32_t*>(&around.nodes[corner]));
        sums.y += (yk & 0xFFFF) * around.weights[corner];
        sums.k += (yk >> 16) * around.weights[corner];
        sums.c += (cm & 0xFFFF) * around.weights[corner];
        sums.m += (cm >> 16) * around.weights[corner];
    }
    return {levelOfWordSum<Grid>(sums.y), levelOfWordSum<Grid>(sums.m), levelOfWordSum<Grid>(sums.c),
            levelOfWordSum<Grid>(sums.k)};
}

ZOEPCM_AVX2 inline InkLanes simpleRule(const void*, Channels colors) {
    const Lanes lightest = greatest(greatest(colors.r, colors.g), colors.b);
    return {(lightest - colors.b) * kLevelsPerCode, (lightest - colors.g) * kLevelsPerCode,
            (lightest - colors.r) * kLevelsPerCode, (255 - lightest) * kLevelsPerCode};
}

template <InkLanes (*kRule)(const void*, Channels)>
ZOEPCM_AVX2 size_t applyRule(const Separation& separation, size_t count, Batch& batch) {
    const void* table = separation.table;
    const Inks limits = eachInk(separation.limits, curveIndex);
    size_t i = 0;
    for (; i + kLanes <= count; i += kLanes) {
        Lanes colors;
        std::memcpy(&colors, batch.colors + i, sizeof colors);
        const InkLanes inks = kRule(table, channelsOf(colors));
        const Lanes ym = atMost(inks.y, limits.y) | atMost(inks.m, limits.m) << 16;
        const Lanes ck = atMost(inks.c, limits.c) | atMost(inks.k, limits.k) << 16;
        const Lanes front = __builtin_shufflevector(ym, ck, 0, 8, 1, 9, 2, 10, 3, 11);
        const Lanes back = __builtin_shufflevector(ym, ck, 4, 12, 5, 13, 6, 14, 7, 15);
        std::memcpy(batch.levels + i, &front, sizeof front);
        std::memcpy(batch.levels + i + kLanes / 2, &back, sizeof back);
    }
    return i;
}

// The byte shuffle that makes colour words of four pixels, which begin `skip` bytes into their 16.
ZOEPCM_AVX2 inline __m128i colorWordShuffle(RgbLine line, size_t skip) {
    const uint32_t firstPixel = line.redFirst() ? 0x80020100 : 0x80000102;  // 0x80 selects a zero
    const auto pixel = [&](size_t i) {
        return static_cast<int>(firstPixel + (skip + i * line.pixelSize()) * 0x010101);
    };
    return _mm_setr_epi32(pixel(0), pixel(1), pixel(2), pixel(3));
}

}  // namespace

ZOEPCM_AVX2 size_t readBatchAvx2(RgbLine line, size_t count, Batch& batch) {
    // The second load ends with the eighth pixel, so with pixels of three bytes it overlaps the first.
    const size_t second = kLanes * line.pixelSize() - sizeof(__m128i);
    const __m256i shuffle = _mm256_setr_m128i(colorWordShuffle(line, 0),
                                              colorWordShuffle(line, kLanes / 2 * line.pixelSize() - second));
    size_t i = 0;
    for (; i + kLanes <= count; i += kLanes) {
        const uint8_t* pixels = line.from(i).data();
        const __m256i bytes = _mm256_loadu2_m128i(reinterpret_cast<const __m128i_u*>(pixels + second),
                                                  reinterpret_cast<const __m128i_u*>(pixels));
        const auto colors = Lanes(_mm256_shuffle_epi8(bytes, shuffle));
        const auto [r, g, b] = channelsOf(colors);
        const Lanes cacheIndices = r + g / 2 + b * 2;
        std::memcpy(batch.colors + i, &colors, sizeof colors);
        std::memcpy(batch.cacheIndices + i, &cacheIndices, sizeof cacheIndices);
    }
    return i;
}

size_t separateBatchAvx2(const Separation& separation, size_t count, Batch& batch) {
    switch (separation.method) {
    case Method::Bytes16To8Bits:
        return applyRule<interpolateBytes<Grid16, dividedBy17>>(separation, count, batch);
    case Method::Bytes16To10Bits:
        return applyRule<interpolateBytes<Grid16, to10Bits>>(separation, count, batch);
    case Method::Bytes16To12Bits:
        return applyRule<interpolateBytes<Grid16, to12Bits>>(separation, count, batch);
    case Method::Bytes32To12Bits:
        return applyRule<interpolateBytes<Grid32, doubled>>(separation, count, batch);
    case Method::Words16To12Bits: return applyRule<interpolateWords<Grid16>>(separation, count, batch);
    case Method::Words32To12Bits: return applyRule<interpolateWords<Grid32>>(separation, count, batch);
    default: return applyRule<simpleRule>(separation, count, batch);
    }
}

}  // namespace zoepcm::ct
