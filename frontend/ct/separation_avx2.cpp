// The arithmetic of separation.cpp for eight pixels at a time, one to each 32-bit lane.
#include "frontend/ct/separation_avx2.h"

#include <immintrin.h>

#include "base/processor.h"
#include "frontend/ct/grid.h"

namespace zoepcm::ct {
namespace {

// Turns pixels into colour words and cache indices, and colour words into limited ink levels. For
// a table method, locate first leaves the node numbers and weights of the whole batch in a
// Tetrahedra; the interpolation then fetches the nodes, sums them by weight and passes four
// vectors of inks to a LevelWriter. The loops take whole groups of eight, and the callers finish
// the rest with the scalar code, so both must give the same levels for the same colour. The
// processor must have AVX2, which the callers check.
constexpr size_t kLanes = 8;

using Lanes = uint32_t __attribute__((vector_size(32)));

ZOEPCM_AVX2_INLINE Lanes load(const uint32_t* values) {
    return Lanes(_mm256_loadu_si256(reinterpret_cast<const __m256i_u*>(values)));
}

ZOEPCM_AVX2_INLINE void store(void* address, Lanes values) {
    _mm256_storeu_si256(static_cast<__m256i_u*>(address), __m256i(values));
}

ZOEPCM_AVX2_INLINE Lanes least(Lanes a, Lanes b) {
    // Comparison and choice both work lane by lane, without a branch. The lanes are unsigned.
    return a < b ? a : b;
}

ZOEPCM_AVX2_INLINE Lanes greatest(Lanes a, Lanes b) {
    return a < b ? b : a;
}

// Exact below 69,632.
ZOEPCM_AVX2_INLINE Lanes dividedBy17(Lanes x) {
    // 61681 * 17 is 2^20 + 1, so the product is a hair above x / 17 * 2^20: 4335 gives 255 and
    // 4334 gives 254. At 69,632 the product no longer fits in 32 bits.
    return x * 61681 >> 20;
}

// Exact below 65,536.
ZOEPCM_AVX2_INLINE Lanes dividedBy255(Lanes x) {
    // 32897 * 255 is 2^23 + 127. A code times a last position of up to 255 is at most 65,025,
    // which is within the range.
    return x * 32897 >> 23;
}

template <typename Grid>
ZOEPCM_AVX2_INLINE Lanes dividedByStep(Lanes x) {
    return Grid::kStep == 17 ? dividedBy17(x) : x / Grid::kStep;
}

struct Channels {
    Lanes r, g, b;
};

ZOEPCM_AVX2_INLINE Channels channelsOf(Lanes colors) {
    // Blue is not masked, so the top byte of a colour word must be zero, as the shuffle in
    // readBatchAvx2 makes it.
    return {colors & 0xFF, colors >> 8 & 0xFF, colors >> 16};
}

// Takes eight pixels' inks, limits them and stores them pixel by pixel.
class LevelWriter {
public:
    // Packs the four limits into 64 bits, in the order of a pixel's levels, so that one broadcast
    // serves every pixel. Keeps a pointer into the batch, which must outlive the writer.
    LevelWriter(const Separation& separation, Batch& batch)
        : limits_(std::bit_cast<long long>(levelsOf(eachInk(separation.limits, curveIndex)))),
          levels_(batch.levels) {}

    ZOEPCM_AVX2_INLINE void write(size_t first, Lanes y, Lanes m, Lanes c, Lanes k) const {
        const Lanes ym = y | m << 16, ck = c | k << 16;
        // Lane n of ym and lane n of ck together are the eight bytes of pixel n: y, m, c, k.
        // Pixels 0 to 3 go into the first store and 4 to 7 into the second. Each level must fit in
        // 16 bits, or it would spill into its neighbour.
        store(levels_ + first, limited(__builtin_shufflevector(ym, ck, 0, 8, 1, 9, 2, 10, 3, 11)));
        store(levels_ + first + kLanes / 2,
              limited(__builtin_shufflevector(ym, ck, 4, 12, 5, 13, 6, 14, 7, 15)));
    }

private:
    ZOEPCM_AVX2_INLINE Lanes limited(Lanes pixels) const {
        return Lanes(_mm256_min_epu16(__m256i(pixels), _mm256_set1_epi64x(limits_)));
    }

    long long limits_;
    Levels* levels_;
};

struct Places {
    Lanes offset, fractionAndStride;
};

template <typename Grid, uint32_t kStride>
ZOEPCM_AVX2_INLINE Places placesOf(Lanes codes) {
    // With a last position of 255 the scaling would change nothing, so it is skipped.
    const Lanes position = kLastPosition<Grid> == 255 ? codes : dividedBy255(codes * kLastPosition<Grid>);
    // In Grid16, code 255 falls on node 15. It is counted in cell 14 with a fraction of 17, the
    // whole step, so that the walk across the cell stays inside the table.
    const Lanes cell = least(dividedByStep<Grid>(position), Lanes{} + (Grid::kNodes - 2));
    // In Grid16, code 100 lies 15 past node 5, so the offset is 5 strides and the high half holds
    // 15.
    return {cell * kStride, (position - cell * Grid::kStep) << 16 | kStride};
}

// By corner and pixel. The node numbers are used one by one, and come quicker from memory than out of a
// vector.
struct Tetrahedra {
    // Holds one batch, so count may not exceed kBatchSize. Entries from count onwards are not set.
    uint32_t nodes[4][kBatchSize];
    uint32_t weights[4][kBatchSize];
};

template <typename Grid>
ZOEPCM_AVX2 void locate(const uint32_t* colors, size_t count, Tetrahedra& around) {
    constexpr uint32_t kStrideR = 1, kStrideG = Grid::kNodes, kStrideB = kStrideG * Grid::kNodes;
    for (size_t i = 0; i < count; i += kLanes) {
        const auto [r, g, b] = channelsOf(load(colors + i));
        const auto [offsetR, axisR] = placesOf<Grid, kStrideR>(r);
        const auto [offsetG, axisG] = placesOf<Grid, kStrideG>(g);
        const auto [offsetB, axisB] = placesOf<Grid, kStrideB>(b);
        const Lanes high = greatest(greatest(axisR, axisG), axisB);
        const Lanes low = least(least(axisR, axisG), axisB);
        // Exclusive or cancels the highest and lowest words and leaves the third. Equal fractions
        // are ordered by stride, which does no harm: the weight between them is zero.
        const Lanes middle = axisR ^ axisG ^ axisB ^ high ^ low;
        // Fractions of 15, 6 and 2 with a step of 17 give weights 2, 9, 4 and 2, which add up to
        // 17 again.
        store(&around.weights[0][i], Grid::kStep - (high >> 16));
        store(&around.weights[1][i], (high >> 16) - (middle >> 16));
        store(&around.weights[2][i], (middle >> 16) - (low >> 16));
        store(&around.weights[3][i], low >> 16);

        const Lanes first = offsetR + offsetG + offsetB;
        const Lanes last = first + (kStrideR + kStrideG + kStrideB);
        store(&around.nodes[0][i], first);
        store(&around.nodes[1][i], first + (high & 0xFFFF));
        // The third corner is one step short of the last, and that step runs along the axis of the
        // least fraction.
        store(&around.nodes[2][i], last - (low & 0xFFFF));
        store(&around.nodes[3][i], last);
    }
}

// Single loads are faster than the gather instructions, which QEMU 7.2 moreover gets wrong.
ZOEPCM_AVX2_INLINE Lanes fetchByteNodes(const void* table, const uint32_t* nodes) {
    const auto at = [=](int lane) { return loadNode<uint32_t>(table, nodes[lane]); };
    return Lanes{at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7)};
}

struct WordNodes {
    Lanes yk, cm;
};

ZOEPCM_AVX2_INLINE WordNodes fetchWordNodes(const void* table, const uint32_t* nodes) {
    const auto at = [=](int lane) { return loadNode<long long>(table, nodes[lane]); };
    // Nodes 2 and 3 sit opposite 0 and 1, so the shuffles below stay within 128-bit halves and
    // still give the pixels in order.
    const auto a = Lanes(__m256i{at(0), at(1), at(4), at(5)}), b = Lanes(__m256i{at(2), at(3), at(6), at(7)});
    return {__builtin_shufflevector(a, b, 0, 2, 8, 10, 4, 6, 12, 14),
            __builtin_shufflevector(a, b, 1, 3, 9, 11, 5, 7, 13, 15)};
}

ZOEPCM_AVX2_INLINE Lanes to12Bits(Lanes sumOf17) {
    // The largest sum, 255 * 17 = 4335, gives 4080, which is 255 * 16.
    return (sumOf17 * 3855 + 2048) >> 12;
}

ZOEPCM_AVX2_INLINE Lanes to10Bits(Lanes sumOf17) {
    return to12Bits(sumOf17) >> 2;
}

ZOEPCM_AVX2_INLINE Lanes doubled(Lanes sumOf8) {
    // Weights that add up to 8 give at most 255 * 8 = 2040, doubled 4080, the same top level as
    // to12Bits.
    return sumOf8 * 2;
}

template <typename Grid, Lanes (*kLevelOfSum)(Lanes)>
ZOEPCM_AVX2 void interpolateBytes(const void* table, const uint32_t* colors, size_t count,
                                  LevelWriter output) {
    Tetrahedra around;
    locate<Grid>(colors, count, around);
    for (size_t i = 0; i < count; i += kLanes) {
        Lanes cy = {}, mk = {};
#pragma GCC unroll 4
        for (int corner = 0; corner < 4; ++corner) {
            const Lanes nodes = fetchByteNodes(table, &around.nodes[corner][i]);
            const Lanes weights = load(&around.weights[corner][i]);
            // Two parts share a lane. Each sum is at most 255 * 17 = 4335, so nothing carries from
            // the lower half into the upper.
            cy += (nodes & 0x00FF00FF) * weights;
            mk += (nodes >> 8 & 0x00FF00FF) * weights;
        }
        output.write(i, kLevelOfSum(cy >> 16), kLevelOfSum(mk & 0xFFFF), kLevelOfSum(cy & 0xFFFF),
                     kLevelOfSum(mk >> 16));
    }
}

template <typename Grid>
ZOEPCM_AVX2 void interpolateWords(const void* table, const uint32_t* colors, size_t count,
                                  LevelWriter output) {
    Tetrahedra around;
    locate<Grid>(colors, count, around);
    for (size_t i = 0; i < count; i += kLanes) {
        Lanes y = {}, m = {}, c = {}, k = {};
#pragma GCC unroll 4
        for (int corner = 0; corner < 4; ++corner) {
            const auto [yk, cm] = fetchWordNodes(table, &around.nodes[corner][i]);
            const Lanes weights = load(&around.weights[corner][i]);
            y += (yk & 0xFFFF) * weights;
            k += (yk >> 16) * weights;
            c += (cm & 0xFFFF) * weights;
            m += (cm >> 16) * weights;
        }
        constexpr auto levelOf = dividedByStep<Grid>;
        // Dividing by 16 first keeps the sum in range for dividedBy17: 65,535 * 17 / 16 is 69,630.
        // Two divisions that round down give the same as one by their product.
        output.write(i, levelOf(y / 16), levelOf(m / 16), levelOf(c / 16), levelOf(k / 16));
    }
}

ZOEPCM_AVX2 void simpleRule(const void*, const uint32_t* colors, size_t count, LevelWriter output) {
    for (size_t i = 0; i < count; i += kLanes) {
        const auto [r, g, b] = channelsOf(load(colors + i));
        const Lanes lightest = greatest(greatest(r, g), b);
        // Red 200, green 120 and blue 50 give yellow 150, magenta 80, cyan 0 and black 55, before
        // scaling.
        output.write(i, (lightest - b) * kLevelsPerCode, (lightest - g) * kLevelsPerCode,
                     (lightest - r) * kLevelsPerCode, (255 - lightest) * kLevelsPerCode);
    }
}

// The rules must share one signature, since this returns a single pointer type. That is why
// simpleRule takes a table it does not use.
auto ruleOf(Method method) {
    switch (method) {
    case Method::Bytes16To8Bits: return &interpolateBytes<Grid16, dividedBy17>;
    case Method::Bytes16To10Bits: return &interpolateBytes<Grid16, to10Bits>;
    case Method::Bytes16To12Bits: return &interpolateBytes<Grid16, to12Bits>;
    case Method::Bytes32To12Bits: return &interpolateBytes<Grid32, doubled>;
    case Method::Words16To12Bits: return &interpolateWords<Grid16>;
    case Method::Words32To12Bits: return &interpolateWords<Grid32>;
    default: return &simpleRule;
    }
}

// The byte shuffle that makes colour words of four pixels, which begin `skip` bytes into their 16.
ZOEPCM_AVX2_INLINE __m128i colorWordShuffle(RgbLine line, size_t skip) {
    const uint32_t firstPixel = line.redFirst() ? 0x80020100 : 0x80000102;  // 0x80 selects a zero
    const auto pixel = [&](size_t i) {
        // Moves the three byte numbers along together and leaves the 0x80 in place. With red first
        // and three-byte pixels, pixel 1 gets 0x80050403.
        return static_cast<int>(firstPixel + (skip + i * line.pixelSize()) * 0x010101);
    };
    return _mm_setr_epi32(pixel(0), pixel(1), pixel(2), pixel(3));
}

}  // namespace

ZOEPCM_AVX2 size_t readBatchAvx2(RgbLine line, size_t count, Batch& batch) {
    // The second load ends with the eighth pixel, so with pixels of three bytes it overlaps the first.
    const size_t second = kLanes * line.pixelSize() - sizeof(__m128i);
    // The shuffle works within each 128-bit half, so each half needs its own four pixels. With
    // three-byte pixels the second load starts at byte 8 and pixel 4 at byte 12, hence a skip of
    // 4.
    const __m256i shuffle = _mm256_setr_m128i(colorWordShuffle(line, 0),
                                              colorWordShuffle(line, kLanes / 2 * line.pixelSize() - second));
    size_t i = 0;
    for (; i + kLanes <= count; i += kLanes) {
        const uint8_t* pixels = line.from(i).data();
        const __m256i bytes = _mm256_loadu2_m128i(reinterpret_cast<const __m128i_u*>(pixels + second),
                                                  reinterpret_cast<const __m128i_u*>(pixels));
        const auto colors = Lanes(_mm256_shuffle_epi8(bytes, shuffle));
        const auto [r, g, b] = channelsOf(colors);
        store(batch.colors + i, colors);
        // Must agree with cacheIndexOf, which readBatch uses for the remaining pixels.
        store(batch.cacheIndices + i, r + g / 2 + b * 2);
    }
    return i;
}

size_t separateBatchAvx2(const Separation& separation, size_t count, Batch& batch) {
    // Of 61 pixels this does 56. With fewer than eight it does none and answers 0.
    const size_t whole = count - count % kLanes;
    ruleOf(separation.method)(separation.table, batch.colors, whole, LevelWriter(separation, batch));
    return whole;
}

}  // namespace zoepcm::ct
