// Moves eight pixels at a time between an interleaved line and the buffer, by way of the compact layout.
#include "match/interleaved_avx2.h"

#include <immintrin.h>

#include <bit>

#include "base/processor.h"

namespace zoepcm::match {
namespace {

constexpr size_t kGroupPixels = 8;
constexpr int kHalfBytes = sizeof(__m128i);
constexpr int kEachByte = 0x01010101;

// For each byte of a pixel, the byte that it is taken from; 0x80 and more give 0.
using Pattern = std::array<uint8_t, kNarrowSlots>;
constexpr Pattern kAllZero = {0x80, 0x80, 0x80, 0x80};

// The last pixel's spare byte may not exist, so that pixel is left to the scalar loop.
size_t pixelsInWholeGroups(const Interleaving& order, size_t count) {
    const size_t whole = order.stride > order.channels && count > 0 ? count - 1 : count;
    return whole - whole % kGroupPixels;
}

// A byte shuffle that repeats `pattern` for each pixel of a half, the sources moving on by `stride`. In the
// upper half they start at `upperStart`.
ZOEPCM_AVX2_INLINE __m256i shuffleOf(Pattern pattern, int stride, int upperStart) {
    const __m128i lower =
        _mm_add_epi8(_mm_set1_epi32(std::bit_cast<int>(pattern)),
                     _mm_mullo_epi32(_mm_setr_epi32(0, 1, 2, 3), _mm_set1_epi32(stride * kEachByte)));
    return _mm256_setr_m128i(lower, _mm_add_epi8(lower, _mm_set1_epi32(upperStart * kEachByte)));
}

ZOEPCM_AVX2_INLINE __m128i shiftOf(unsigned bits) {
    return _mm_cvtsi32_si128(static_cast<int>(bits));
}

ZOEPCM_AVX2_INLINE void storePixels(uint8_t* slots, __m256i compact, unsigned) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(slots), compact);
}

// A byte twice over is its 16-bit code, and the top of that is the code of any precision.
ZOEPCM_AVX2_INLINE void storePixels(uint16_t* slots, __m256i compact, unsigned bits) {
    const __m256i crossed = _mm256_permute4x64_epi64(compact, _MM_SHUFFLE(3, 1, 2, 0));
    const __m128i shift = shiftOf(kBitsOf<uint16_t> - bits);
    auto* to = reinterpret_cast<__m256i*>(slots);
    _mm256_storeu_si256(to, _mm256_srl_epi16(_mm256_unpacklo_epi8(crossed, crossed), shift));
    _mm256_storeu_si256(to + 1, _mm256_srl_epi16(_mm256_unpackhi_epi8(crossed, crossed), shift));
}

ZOEPCM_AVX2_INLINE __m256i loadPixels(const uint8_t* slots, unsigned) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(slots));
}

ZOEPCM_AVX2_INLINE __m256i loadPixels(const uint16_t* slots, unsigned bits) {
    const __m128i shift = shiftOf(bits - kNormalBits);
    const __m256i lowBytes = _mm256_set1_epi16(maxCode(kNormalBits));
    const auto* from = reinterpret_cast<const __m256i*>(slots);
    const __m256i first = _mm256_and_si256(_mm256_srl_epi16(_mm256_loadu_si256(from), shift), lowBytes);
    const __m256i second = _mm256_and_si256(_mm256_srl_epi16(_mm256_loadu_si256(from + 1), shift), lowBytes);
    return _mm256_permute4x64_epi64(_mm256_packus_epi16(first, second), _MM_SHUFFLE(3, 1, 2, 0));
}

// Drops the fourth byte of each pixel and writes exactly the 24 that remain.
ZOEPCM_AVX2_INLINE void storeThreeBytesEach(uint8_t* line, __m256i pixels) {
    const __m128i closeUp = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    const __m256i halves = _mm256_shuffle_epi8(pixels, _mm256_broadcastsi128_si256(closeUp));
    const __m256i joined = _mm256_permutevar8x32_epi32(halves, _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(line), _mm256_castsi256_si128(joined));
    _mm_storeu_si64(line + kHalfBytes, _mm256_extracti128_si256(joined, 1));
}

// Spare bytes are written back as they were.
ZOEPCM_AVX2_INLINE void storeAroundSpares(uint8_t* line, __m256i pixels) {
    auto* to = reinterpret_cast<__m256i*>(line);
    const __m256i spares = _mm256_andnot_si256(_mm256_set1_epi32(0x00FFFFFF), _mm256_loadu_si256(to));
    _mm256_storeu_si256(to, _mm256_or_si256(pixels, spares));
}

template <typename Slot>
ZOEPCM_AVX2 void readGroups(const Interleaving& order, const uint8_t* line, Slot* slots, size_t count,
                            unsigned bits) {
    auto byteOfSlot = kAllZero;
    for (unsigned c = 0; c < order.channels; ++c) byteOfSlot[firstSlot(order.channels) + c] = order.byteOf[c];
    // The upper half is loaded so that it ends with the group, and may overlap the lower.
    const int stride = static_cast<int>(order.stride);
    const int upperOffset = static_cast<int>(kGroupPixels) * stride - kHalfBytes;
    const __m256i shuffle =
        shuffleOf(byteOfSlot, stride, static_cast<int>(kGroupPixels / 2) * stride - upperOffset);

    for (size_t i = 0; i < count; i += kGroupPixels) {
        const uint8_t* group = line + i * stride;
        const __m256i bytes = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(group + upperOffset),
                                                  reinterpret_cast<const __m128i*>(group));
        storePixels(slots + i * kNarrowSlots, _mm256_shuffle_epi8(bytes, shuffle), bits);
    }
}

template <typename Slot>
ZOEPCM_AVX2 void writeGroups(const Interleaving& order, const Slot* slots, uint8_t* line, size_t count,
                             unsigned bits) {
    const auto [channels, stride, byteOf] = order;
    auto slotOfByte = kAllZero;
    for (unsigned c = 0; c < channels; ++c)
        slotOfByte[byteOf[c]] = static_cast<uint8_t>(firstSlot(channels) + c);
    const __m256i shuffle = shuffleOf(slotOfByte, kNarrowSlots, 0);

    for (size_t i = 0; i < count; i += kGroupPixels) {
        const __m256i pixels = _mm256_shuffle_epi8(loadPixels(slots + i * kNarrowSlots, bits), shuffle);
        uint8_t* group = line + i * stride;
        if (stride < kNarrowSlots) {
            storeThreeBytesEach(group, pixels);
        } else if (channels < kNarrowSlots) {
            storeAroundSpares(group, pixels);
        } else {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(group), pixels);
        }
    }
}

}  // namespace

template <typename Slot>
size_t readLineAvx2(const Interleaving& order, const uint8_t* line, Slot* slots, size_t count,
                    unsigned bits) {
    const size_t moved = pixelsInWholeGroups(order, count);
    readGroups(order, line, slots, moved, bits);
    return moved;
}

template <typename Slot>
size_t writeLineAvx2(const Interleaving& order, const Slot* slots, uint8_t* line, size_t count,
                     unsigned bits) {
    const size_t moved = pixelsInWholeGroups(order, count);
    writeGroups(order, slots, line, moved, bits);
    return moved;
}

template size_t readLineAvx2(const Interleaving&, const uint8_t*, uint8_t*, size_t, unsigned);
template size_t readLineAvx2(const Interleaving&, const uint8_t*, uint16_t*, size_t, unsigned);
template size_t writeLineAvx2(const Interleaving&, const uint8_t*, uint8_t*, size_t, unsigned);
template size_t writeLineAvx2(const Interleaving&, const uint16_t*, uint8_t*, size_t, unsigned);

}  // namespace zoepcm::match
