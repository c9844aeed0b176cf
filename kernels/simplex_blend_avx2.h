// The second stage of the vector kernel: reading the corners of eight pixels from the grid, and adding them
// up by their weights.
#pragma once

#include "base/bytes.h"
#include "kernels/simplex_paths_avx2.h"

namespace zoepcm::kernels::avx2 {

// The lanes that a blend takes from its second vector.
inline constexpr int kOddLanes = 0b10101010;
inline constexpr int kOddTwoLanes = 0b11001100;
inline constexpr int kUpperHalf = 0b11110000;

// Where one corner of each of eight pixels is read.
template <typename Node>
struct Addresses {
    ZOEPCM_AVX2_INLINE const Node* operator[](size_t lane) const { return nodes + offsets[lane] - early; }

    const Node* nodes;
    const uint32_t* offsets;
    unsigned early;  // how many values before the node
};

// The nodes of `lane` and the next lane, alternating through a vector. Single loads are faster than the
// gather instructions.
ZOEPCM_AVX2_INLINE Vector fetchTwo(const Addresses<uint8_t>& at, size_t lane) {
    const Vector first = inEachLane(loadUnaligned<uint32_t>(at[lane]));
    const Vector second = inEachLane(loadUnaligned<uint32_t>(at[lane + 1]));
    return _mm256_blend_epi32(first, second, kOddLanes);
}

ZOEPCM_AVX2_INLINE Vector fetchTwo(const Addresses<uint16_t>& at, size_t lane) {
    const Vector first = _mm256_broadcastq_epi64(_mm_loadu_si64(at[lane]));
    const Vector second = _mm256_broadcastq_epi64(_mm_loadu_si64(at[lane + 1]));
    return _mm256_blend_epi32(first, second, kOddTwoLanes);
}

// Four values from each address.
ZOEPCM_AVX2_INLINE Group<uint8_t> fetch(const Addresses<uint8_t>& at) {
    const Vector lower = _mm256_blend_epi32(fetchTwo(at, 0), fetchTwo(at, 2), kOddTwoLanes);
    const Vector upper = _mm256_blend_epi32(fetchTwo(at, 4), fetchTwo(at, 6), kOddTwoLanes);
    return {{_mm256_blend_epi32(lower, upper, kUpperHalf)}};
}

ZOEPCM_AVX2_INLINE Group<uint16_t> fetch(const Addresses<uint16_t>& at) {
    return {{_mm256_blend_epi32(fetchTwo(at, 0), fetchTwo(at, 4), kUpperHalf),
             _mm256_blend_epi32(fetchTwo(at, 2), fetchTwo(at, 6), kUpperHalf)}};
}

// The weighted sums of a group's corners. `add` takes two corners with their pair of weights, and interleaves
// their values so that one instruction multiplies both and adds the products.
template <typename Node>
class Sums;

template <>
class Sums<uint8_t> {
public:
    static constexpr unsigned kMaxShift = 6;  // a weight must fit a signed byte

    ZOEPCM_AVX2_INLINE void add(const Group<uint8_t>& a, const Group<uint8_t>& b, Vector weights) {
        // These shuffles repeat a lane's two weights, as bytes, for each of its four values: those of the
        // first two lanes of a half, and those of the last two.
        const Vector firstTwo = inBothHalves(_mm_setr_epi8(0, 2, 0, 2, 0, 2, 0, 2, 4, 6, 4, 6, 4, 6, 4, 6));
        const Vector lastTwo = _mm256_add_epi8(firstTwo, _mm256_set1_epi8(2 * sizeof(uint32_t)));
        accumulate(low_, _mm256_unpacklo_epi8(a.part[0], b.part[0]), _mm256_shuffle_epi8(weights, firstTwo));
        accumulate(high_, _mm256_unpackhi_epi8(a.part[0], b.part[0]), _mm256_shuffle_epi8(weights, lastTwo));
    }

    ZOEPCM_AVX2_INLINE Group<uint16_t> shifted(__m128i shift) const {
        return {{_mm256_srl_epi16(low_, shift), _mm256_srl_epi16(high_, shift)}};
    }

private:
    ZOEPCM_AVX2_INLINE static void accumulate(Vector& sum, Vector values, Vector weights) {
        sum = _mm256_add_epi16(sum, _mm256_maddubs_epi16(values, weights));
    }

    Vector low_{}, high_{};
};

// The multiplication is signed, so values go in with 32768 taken off. The weights add up to one, so the
// result lacks just as much. Flipping the top bit takes it off and puts it back.
template <>
class Sums<uint16_t> {
public:
    static constexpr unsigned kMaxShift = 31 - kStrideBits;  // a fraction shares a lane with a stride

    ZOEPCM_AVX2_INLINE void add(const Group<uint16_t>& a, const Group<uint16_t>& b, Vector weights) {
        accumulate<0>(_mm256_unpacklo_epi16(a.part[0], b.part[0]), weights);
        accumulate<1>(_mm256_unpackhi_epi16(a.part[0], b.part[0]), weights);
        accumulate<2>(_mm256_unpacklo_epi16(a.part[1], b.part[1]), weights);
        accumulate<3>(_mm256_unpackhi_epi16(a.part[1], b.part[1]), weights);
    }

    ZOEPCM_AVX2_INLINE Group<uint16_t> shifted(__m128i shift) const {
        return {{packed(sums_[0], sums_[1], shift), packed(sums_[2], sums_[3], shift)}};
    }

private:
    ZOEPCM_AVX2_INLINE static Vector flipTopBit(Vector values) {
        return _mm256_xor_si256(values, _mm256_set1_epi16(INT16_MIN));
    }

    ZOEPCM_AVX2_INLINE static Vector packed(Vector first, Vector second, __m128i shift) {
        return flipTopBit(
            _mm256_packs_epi32(_mm256_sra_epi32(first, shift), _mm256_sra_epi32(second, shift)));
    }

    // Each half of `values` belongs to one pixel, whose weights are in this lane of that half.
    template <int Lane>
    ZOEPCM_AVX2_INLINE void accumulate(Vector values, Vector weights) {
        const Vector weight = _mm256_shuffle_epi32(weights, _MM_SHUFFLE(Lane, Lane, Lane, Lane));
        sums_[Lane] = _mm256_add_epi32(sums_[Lane], _mm256_madd_epi16(flipTopBit(values), weight));
    }

    Vector sums_[4]{};
};

template <unsigned Inputs, unsigned Outputs, typename Node>
class Blender {
public:
    ZOEPCM_AVX2_INLINE Blender(const Lattice& lattice, const Node* nodes)
        : shift_(shiftCount(lattice.unitShift)), nodes_(nodes) {
        for (unsigned a = 0; a < Inputs; ++a) diagonal_ += lattice.axes[a].stride;
    }

    // With three outputs slot 0 of the results means nothing.
    template <typename Slot>
    ZOEPCM_AVX2_INLINE Group<Slot> blend(const Paths<Inputs>& paths) const {
        Sums<Node> sums;
        sums.add(corner<0>(paths), corner<1>(paths), paths.weights[0]);
        sums.add(corner<2>(paths), corner<3>(paths), paths.weights[1]);
        if constexpr (Inputs == 4) sums.add(corner<4>(paths), {}, paths.weights[2]);
        const Group<uint16_t> results = sums.shifted(shift_);
        if constexpr (sizeof(Slot) == 1) {
            return {{_mm256_packus_epi16(results.part[0], results.part[1])}};
        } else {
            return results;
        }
    }

private:
    // A corner's values, right-aligned like a pixel. A read is four values long, so for three outputs it
    // starts one value early. The lowest corner may be the grid's first node, but never its last: it is read
    // from its own start and moved over. So no read leaves the grid.
    template <unsigned Index>
    ZOEPCM_AVX2_INLINE Group<Node> corner(const Paths<Inputs>& paths) const {
        constexpr unsigned kEarly = firstSlot(Outputs);
        if constexpr (Index == Inputs) {
            return fetch(Addresses<Node>{nodes_ + diagonal_, paths.offsets[0], kEarly});
        } else if constexpr (Index > 0 || kEarly == 0) {
            return fetch(Addresses<Node>{nodes_, paths.offsets[Index], kEarly});
        } else {
            Group<Node> values = fetch(Addresses<Node>{nodes_, paths.offsets[0], 0});
#pragma GCC unroll 2
            for (Vector& part : values.part) part = _mm256_slli_si256(part, sizeof(Node));
            return values;
        }
    }

    __m128i shift_;
    const Node* nodes_;
    size_t diagonal_ = 0;  // from the lowest corner of a cell to the highest
};

}  // namespace zoepcm::kernels::avx2
