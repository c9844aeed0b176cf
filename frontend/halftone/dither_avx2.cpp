// Ordered dither of 32 pixels at a time.
#include <immintrin.h>

#include "base/processor.h"
#include "frontend/halftone/dither.h"

namespace zoepcm::halftone {
namespace {

// This is the vector form of dither for 8-bit samples, and it has to give the same levels as
// levelOf, even for thresholds that do not ascend. ditherAvx2 lets the plain loop finish a partly
// padded first byte, sends whole blocks of 32 pixels through ditherBlocks, and gives the rest back
// to the plain loop. ThresholdRows lays out the matrix row once per run, and a ditherBlock
// overload for each bit depth compares, forms levels and packs them. advance keeps source, column
// and destination in step between the parts.
constexpr uint32_t kLanes = 32;
// Bounds the table that ThresholdRows keeps on the stack; ditherAvx2 sends wider matrices to the
// plain loop.
constexpr uint32_t kMaxWidth = 512;

// AVX2 compares signed bytes, so samples and thresholds alike have their top bit flipped.
constexpr uint8_t kSignBit = 0x80;

ZOEPCM_AVX2 __m256i load(const uint8_t* bytes) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
}

// A matrix row taken apart by threshold, and continued so that a load may start at any of its columns.
template <uint32_t Bits>
class ThresholdRows {
public:
    explicit ThresholdRows(const DitherRun& run) {
        const uint32_t length = run.width + kLanes - 1;
        for (uint32_t index = 0; index < kPerCell; ++index) {
            uint8_t* row = rows_[index];
            for (uint32_t x = 0; x < run.width; ++x) row[x] = run.row[x * kPerCell + index] ^ kSignBit;
            // Doubles the filled part until a load of 32 fits at the last column. A width of 8
            // needs 39 entries: 8 are copied, then 16, then the last 7. The filled part is a whole
            // number of periods before each copy, so the pattern goes on unbroken.
            for (uint32_t done = run.width; done < length; done *= 2) {
                std::copy_n(row, std::min(done, length - done), row + done);
            }
        }
    }

    ZOEPCM_AVX2 __m256i at(uint32_t index, uint32_t column) const { return load(rows_[index] + column); }

private:
    static constexpr uint32_t kPerCell = thresholdsPerCell(Bits);
    uint8_t rows_[kPerCell][kMaxWidth + kLanes];
};

ZOEPCM_AVX2 __m256i loadEveryFourth(const uint8_t* source) {
    // The other three bytes of each pixel must be cleared, because packing saturates: a leftover
    // high byte would turn the sample into 255.
    const __m256i lowByte = _mm256_set1_epi32(0xFF);
    const __m256i first = _mm256_packus_epi32(load(source) & lowByte, load(source + 32) & lowByte);
    const __m256i second = _mm256_packus_epi32(load(source + 64) & lowByte, load(source + 96) & lowByte);
    // Packing works within each half of the register.
    return _mm256_permutevar8x32_epi32(_mm256_packus_epi16(first, second),
                                       _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
}

// The threshold that a binary search tries after the outcomes of its first `Depth` comparisons.
template <uint32_t Depth, uint32_t Index = 7, uint32_t Reach = 4>
ZOEPCM_AVX2 __m256i searched(const ThresholdRows<4>& rows, uint32_t column, const __m256i* outcomes) {
    if constexpr (Depth == 0) {
        return rows.at(Index, column);
    } else {
        // Where the first outcome is true, the blend takes the upper half. A sample above
        // threshold 7 is compared with 11 next, and one that fails with 3, as in levelOf.
        return _mm256_blendv_epi8(searched<Depth - 1, Index - Reach, Reach / 2>(rows, column, outcomes + 1),
                                  searched<Depth - 1, Index + Reach, Reach / 2>(rows, column, outcomes + 1),
                                  *outcomes);
    }
}

ZOEPCM_AVX2 void ditherBlock(__m256i samples, const ThresholdRows<1>& rows, uint32_t column,
                             uint8_t* destination) {
    const __m256i dots = _mm256_cmpgt_epi8(samples, rows.at(0, column));
    // movemask puts the first pixel in the lowest bit, but the output wants it in the highest bit
    // of its byte, so every eight pixels are turned round first.
    const __m256i reverseEights =
        _mm256_broadcastsi128_si256(_mm_setr_epi8(7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8));
    storeUnaligned(destination, _mm256_movemask_epi8(_mm256_shuffle_epi8(dots, reverseEights)));
}

// Joins neighbouring levels, the first above the second, into half as many bytes.
template <uint32_t Bits>
ZOEPCM_AVX2 __m128i joinPairs(__m256i levels) {
    // The first level is multiplied by 1 << Bits and the second by 1. Levels 2 and 3 become 2 * 4
    // + 3 = 11; joined again with 4 bits, 11 and 6 become 182. No sum exceeds 255, so the packing
    // loses nothing.
    const __m256i pairs = _mm256_maddubs_epi16(levels, _mm256_set1_epi16(0x100 | 1 << Bits));
    return _mm_packus_epi16(_mm256_castsi256_si128(pairs), _mm256_extracti128_si256(pairs, 1));
}

ZOEPCM_AVX2 void ditherBlock(__m256i samples, const ThresholdRows<2>& rows, uint32_t column,
                             uint8_t* destination) {
    const __m256i aboveSecond = _mm256_cmpgt_epi8(samples, rows.at(1, column));
    const __m256i aboveThird = _mm256_cmpgt_epi8(samples, rows.at(2, column));
    // A true comparison is -1.
    const __m256i ifAny =
        _mm256_sub_epi8(_mm256_set1_epi8(1), aboveSecond) | (aboveThird & _mm256_set1_epi8(3));
    // The first threshold rules the others: if it is not exceeded the level is 0, whatever they
    // say. Otherwise it is 3 above the third, else 2 above the second, else 1.
    const __m256i levels = ifAny & _mm256_cmpgt_epi8(samples, rows.at(0, column));
    const __m128i bytes = joinPairs<4>(_mm256_zextsi128_si256(joinPairs<2>(levels)));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(destination), bytes);
}

ZOEPCM_AVX2 void ditherBlock(__m256i samples, const ThresholdRows<4>& rows, uint32_t column,
                             uint8_t* destination) {
    __m256i outcomes[4] = {};
    // The order matters, since each search reads the outcomes stored before it.
    outcomes[0] = _mm256_cmpgt_epi8(samples, searched<0>(rows, column, outcomes));
    outcomes[1] = _mm256_cmpgt_epi8(samples, searched<1>(rows, column, outcomes));
    outcomes[2] = _mm256_cmpgt_epi8(samples, searched<2>(rows, column, outcomes));
    outcomes[3] = _mm256_cmpgt_epi8(samples, searched<3>(rows, column, outcomes));
    __m256i levels = _mm256_setzero_si256();
#pragma GCC unroll 4
    // Subtracting a true outcome adds 1, so the outcomes become bits, highest first: true, false,
    // true, false gives 1, 2, 5, 10.
    for (const __m256i outcome : outcomes) levels = _mm256_sub_epi8(_mm256_add_epi8(levels, levels), outcome);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(destination), joinPairs<4>(levels));
}

// Drops the first `count` pixels, which end on a byte boundary.
template <uint32_t Bits>
void advance(DitherRun& run, uint32_t count) {
    run.source += size_t{count} * run.step;
    run.column = (run.column + count) % run.width;
    run.count -= count;
    // With 1 bit, a skip of 3 and 5 pixels complete one byte.
    run.destination += (run.skip + count) / (8 / Bits);
    run.skip = 0;
}

template <uint32_t Bits>
ZOEPCM_AVX2 void ditherBlocks(DitherRun run, uint32_t blocks) {
    const ThresholdRows<Bits> rows(run);
    const uint32_t columnStep = kLanes % run.width;
    for (uint32_t block = 0; block < blocks; ++block) {
        const __m256i samples = run.step == 1 ? load(run.source) : loadEveryFourth(run.source);
        ditherBlock(samples ^ _mm256_set1_epi8(static_cast<char>(kSignBit)), rows, run.column,
                    run.destination);
        run.source += kLanes * run.step;
        run.destination += kLanes * Bits / 8;
        run.column += columnStep;
        // Both terms are below the width, so one subtraction is enough. With a width of 12, the
        // step is 8 and column 10 goes to 18 - 12 = 6.
        if (run.column >= run.width) run.column -= run.width;
    }
}

}  // namespace

template <uint32_t Bits>
void ditherAvx2(const DitherRun& run) {
    // With at least 64 pixels, the first byte cannot use up the run, and at least one block
    // follows.
    if (run.width > kMaxWidth || run.count < 2 * kLanes) return dither<Bits, uint8_t>(run);

    DitherRun rest = run;
    if (run.skip != 0) {
        DitherRun firstByte = run;
        firstByte.count = 8 / Bits - run.skip;
        dither<Bits, uint8_t>(firstByte);
        advance<Bits>(rest, firstByte.count);
    }
    // The last pixel stays out of the blocks: for planes 1 to 3, its four bytes reach past the line.
    const uint32_t blocks = (rest.count - 1) / kLanes;
    ditherBlocks<Bits>(rest, blocks);
    // One to 32 pixels remain. A run of 100 with 1 bit and a skip of 3 gives 5 pixels to the first
    // byte, 64 to two blocks and 31 to the plain loop.
    advance<Bits>(rest, blocks * kLanes);
    dither<Bits, uint8_t>(rest);
}

// The header only declares the template, so each depth that dither.cpp calls must be instantiated
// here.
template void ditherAvx2<1>(const DitherRun& run);
template void ditherAvx2<2>(const DitherRun& run);
template void ditherAvx2<4>(const DitherRun& run);

}  // namespace zoepcm::halftone
