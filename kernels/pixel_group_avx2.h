// Eight narrow pixels in vector registers: loading, comparing and storing them, and taking their codes apart.
// A vector has two halves of four 32-bit lanes, and a lane may hold a pair of 16-bit numbers.
#pragma once

#include <immintrin.h>

#include <climits>

#include "base/processor.h"
#include "engine/core/pixel.h"

namespace zoepcm::kernels::avx2 {

using Vector = __m256i;

inline constexpr size_t kGroupPixels = 8;  // one in each lane

ZOEPCM_AVX2_INLINE Vector inEachLane(uint32_t value) {
    return _mm256_set1_epi32(static_cast<int>(value));
}

ZOEPCM_AVX2_INLINE Vector pairInEachLane(uint32_t low, uint32_t high) {
    return inEachLane(high << 16 | low);
}

ZOEPCM_AVX2_INLINE Vector inBothHalves(__m128i half) {
    return _mm256_broadcastsi128_si256(half);
}

ZOEPCM_AVX2_INLINE __m128i shiftCount(unsigned bits) {
    return _mm_cvtsi32_si128(static_cast<int>(bits));
}

// Four values for each pixel, as they lie in the buffer.
template <typename Slot>
struct Group {
    static constexpr size_t kSlots = kGroupPixels * kNarrowSlots;

    ZOEPCM_AVX2_INLINE static Group load(const Slot* pixels) {
        const auto* vectors = reinterpret_cast<const Vector*>(pixels);
        if constexpr (sizeof(Slot) == 1) {
            return {{_mm256_loadu_si256(vectors)}};
        } else {
            return {{_mm256_loadu_si256(vectors), _mm256_loadu_si256(vectors + 1)}};
        }
    }

    // All ones in the slots of `channels` channels.
    ZOEPCM_AVX2_INLINE static Vector maskOf(unsigned channels) {
        const unsigned leadingBits = firstSlot(channels) * sizeof(Slot) * CHAR_BIT;
        return sizeof(Slot) == 1 ? inEachLane(~0U << leadingBits)
                                 : _mm256_set1_epi64x(int64_t{-1} << leadingBits);
    }

    // Only the slots of `mask` count.
    ZOEPCM_AVX2_INLINE bool equals(const Group& other, Vector mask) const {
        Vector changes = _mm256_xor_si256(part[0], other.part[0]);
        if constexpr (sizeof(Slot) == 2) {
            changes = _mm256_or_si256(changes, _mm256_xor_si256(part[1], other.part[1]));
        }
        return _mm256_testz_si256(changes, mask);
    }

    // Writes the slots of `mask`, and clears the others unless they are in `kept`. WholePixels says that
    // there are no others.
    template <bool WholePixels>
    ZOEPCM_AVX2_INLINE void store(Slot* pixels, Vector mask, Vector kept) const {
#pragma GCC unroll 2
        for (size_t i = 0; i < sizeof(Slot); ++i) {
            auto* vector = reinterpret_cast<Vector*>(pixels) + i;
            const Vector leading = _mm256_and_si256(_mm256_loadu_si256(vector), kept);
            const Vector merged = _mm256_or_si256(_mm256_and_si256(part[i], mask), leading);
            _mm256_storeu_si256(vector, WholePixels ? part[i] : merged);
        }
    }

    Vector part[sizeof(Slot)];  // byte slots fill one vector, 16-bit slots two
};

// The input codes of a group, a pair in each lane.
struct Codes {
    Vector front;  // slots 0 and 1
    Vector back;   // slots 2 and 3
};

ZOEPCM_AVX2_INLINE Codes codesOf(const Group<uint8_t>& pixels) {
    // The index -1 gives a zero byte.
    const __m128i front = _mm_setr_epi8(0, -1, 1, -1, 4, -1, 5, -1, 8, -1, 9, -1, 12, -1, 13, -1);
    const __m128i back = _mm_setr_epi8(2, -1, 3, -1, 6, -1, 7, -1, 10, -1, 11, -1, 14, -1, 15, -1);
    return {_mm256_shuffle_epi8(pixels.part[0], inBothHalves(front)),
            _mm256_shuffle_epi8(pixels.part[0], inBothHalves(back))};
}

// Shuffles stay within a half, so the lanes get pixels 0, 1, 4, 5, 2, 3, 6, 7. Blending restores the order.
ZOEPCM_AVX2_INLINE Codes codesOf(const Group<uint16_t>& pixels) {
    const __m256 first = _mm256_castsi256_ps(pixels.part[0]);
    const __m256 second = _mm256_castsi256_ps(pixels.part[1]);
    return {_mm256_castps_si256(_mm256_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0))),
            _mm256_castps_si256(_mm256_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1)))};
}

}  // namespace zoepcm::kernels::avx2
