// The table sum, four pixels at a time. A row of shares is one plain load, which beats gathering.
#include <immintrin.h>

#include "base/processor.h"
#include "operators/table_sum.h"

namespace zoepcm::operators {
namespace {

constexpr size_t kPixelsPerVector = 4;
constexpr int kColorSlots = 0b11101110;  // of the two pixels in half a vector

struct Rows {
    const Shares* first;
    const Shares* second;
    const Shares* third;
};

ZOEPCM_AVX2 inline __m256i loadPair(const Shares& low, const Shares& high) {
    return _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(&high),
                               reinterpret_cast<const __m128i*>(&low));
}

// The sums of two pixels, one in each half.
ZOEPCM_AVX2 inline __m256i sumPair(const Rows& rows, const uint16_t* low, const uint16_t* high) {
    const __m256i first = loadPair(rows.first[low[1]], rows.first[high[1]]);
    const __m256i second = loadPair(rows.second[low[2]], rows.second[high[2]]);
    const __m256i third = loadPair(rows.third[low[3]], rows.third[high[3]]);
    return _mm256_add_epi32(_mm256_add_epi32(first, second), third);
}

}  // namespace

ZOEPCM_AVX2 void sumTablesAvx2(const TableSum& sum, uint16_t* pixels, size_t count) {
    const Rows rows = {sum.sharesOf(0), sum.sharesOf(1), sum.sharesOf(2)};
    const __m256i sumShift = _mm256_set1_epi32(sum.sumShift);
    const __m256i bias =
        _mm256_broadcastsi128_si256(_mm_setr_epi32(0, sum.bias[0], sum.bias[1], sum.bias[2]));
    const __m256i biasShift = _mm256_set1_epi32(sum.biasShift);
    const __m256i topCode = _mm256_set1_epi16(static_cast<int16_t>(sum.topCode));
    const __m256i beyondTables = _mm256_blend_epi16(
        _mm256_setzero_si256(), _mm256_set1_epi16(static_cast<int16_t>(~(sum.entries - 1))), kColorSlots);

    for (; count >= kPixelsPerVector; count -= kPixelsPerVector, pixels += kPixelsPerVector * kNarrowSlots) {
        auto* vector = reinterpret_cast<__m256i*>(pixels);
        const __m256i in = _mm256_loadu_si256(vector);
        if (!_mm256_testz_si256(in, beyondTables)) [[unlikely]] {
            sumTablesScalar(sum, pixels, kPixelsPerVector);
            continue;
        }
        // Packing works within halves, so pixels 0 and 2 share a vector, and 1 and 3.
        __m256i even = sumPair(rows, pixels, pixels + 2 * kNarrowSlots);
        __m256i odd = sumPair(rows, pixels + kNarrowSlots, pixels + 3 * kNarrowSlots);
        even = _mm256_srav_epi32(_mm256_add_epi32(_mm256_srav_epi32(even, sumShift), bias), biasShift);
        odd = _mm256_srav_epi32(_mm256_add_epi32(_mm256_srav_epi32(odd, sumShift), bias), biasShift);
        const __m256i out = _mm256_min_epu16(_mm256_packus_epi32(even, odd), topCode);
        _mm256_storeu_si256(vector, _mm256_blend_epi16(in, out, kColorSlots));
    }
    sumTablesScalar(sum, pixels, count);
}

}  // namespace zoepcm::operators
