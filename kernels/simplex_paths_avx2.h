// The first stage of the vector kernel: from the codes of eight pixels to the corners that each visits in its
// cell, and their weights.
#pragma once

#include "kernels/pixel_group_avx2.h"
#include "kernels/simplex.h"

namespace zoepcm::kernels::avx2 {

// A step along an axis is one lane, the fraction above the stride, so that steps sort by their fractions.
inline constexpr int kStrideBits = 20;

template <unsigned Inputs>
struct Paths {
    static constexpr unsigned kPairs = Inputs / 2 + 1;

    Vector weights[kPairs];  // of corners 0 and 1, 2 and 3, and so on
    // Where each corner lies in the grid. The last needs no offset: it is always opposite the first.
    uint32_t offsets[Inputs][kGroupPixels];
};

// For three or four inputs, with the same number of points on every axis. Such a grid is a stack of planes,
// which the last two inputs span.
template <unsigned Inputs, typename Node>
class PathFinder {
public:
    ZOEPCM_AVX2_INLINE explicit PathFinder(const Lattice& lattice) {
        const Axis& last = lattice.axes[Inputs - 1];
        const uint32_t rowStride = lattice.axes[Inputs - 2].stride;
        const uint32_t points = rowStride / last.stride;
        const uint32_t lastUnstretched = firstStretchedCode<Node>(lattice, last) - 1;
        topCode_ = pairInEachLane(maxCode(lattice.bits), maxCode(lattice.bits));
        cellMask_ = pairInEachLane(last.cell() - 1, last.cell() - 1);
        lastUnstretched_ = pairInEachLane(lastUnstretched, lastUnstretched);
        cell_ = inEachLane(last.cell());
        cellShift_ = shiftCount(last.shift);
        // With three inputs slot 0 is none of them.
        planesPerNode_ = pairInEachLane(Inputs == 4 ? points : 0, 1);
        stridesInPlane_ = pairInEachLane(rowStride, last.stride);
        for (unsigned a = 0; a < Inputs; ++a) strides_[a] = inEachLane(lattice.axes[a].stride);
    }

    ZOEPCM_AVX2_INLINE void find(const Codes& codes, Paths<Inputs>& paths) const {
        const Vector front = inputCodes(codes.front);
        const Vector back = inputCodes(codes.back);
        Vector steps[Inputs];
        sortSteps(fractions(front), fractions(back), steps);

        Vector offset = lowestCorner(front, back);
        Vector weights[Inputs + 2] = {cell_};  // one for each corner, and a zero to fill the last pair
#pragma GCC unroll 4
        for (unsigned i = 0; i < Inputs; ++i) {
            _mm256_storeu_si256(reinterpret_cast<Vector*>(paths.offsets[i]), offset);
            offset = _mm256_add_epi32(offset, _mm256_and_si256(steps[i], inEachLane(maxCode(kStrideBits))));
            weights[i + 1] = _mm256_srli_epi32(steps[i], kStrideBits);
            weights[i] = _mm256_sub_epi32(weights[i], weights[i + 1]);
        }
#pragma GCC unroll 3
        for (unsigned i = 0; i < Paths<Inputs>::kPairs; ++i) {
            paths.weights[i] = _mm256_or_si256(weights[2 * i], _mm256_slli_epi32(weights[2 * i + 1], 16));
        }
    }

private:
    // The vector twin of inputCode.
    ZOEPCM_AVX2_INLINE Vector inputCodes(Vector slots) const {
        return sizeof(Node) == 1 ? _mm256_and_si256(slots, topCode_) : _mm256_min_epu16(slots, topCode_);
    }

    // A comparison that holds is -1, so subtracting it stretches.
    ZOEPCM_AVX2_INLINE Vector fractions(Vector codes) const {
        const Vector isStretched = _mm256_cmpgt_epi16(codes, lastUnstretched_);
        return _mm256_sub_epi16(_mm256_and_si256(codes, cellMask_), isStretched);
    }

    // The front codes choose the plane, the back codes the node in it.
    ZOEPCM_AVX2_INLINE Vector lowestCorner(Vector front, Vector back) const {
        const Vector plane = _mm256_madd_epi16(_mm256_srl_epi16(front, cellShift_), planesPerNode_);
        const Vector inPlane = _mm256_madd_epi16(_mm256_srl_epi16(back, cellShift_), stridesInPlane_);
        const Vector planeStride = strides_[Inputs - 3];
        return _mm256_add_epi32(_mm256_mullo_epi32(plane, planeStride), inPlane);
    }

    // An insertion sort, the largest fraction first.
    ZOEPCM_AVX2_INLINE void sortSteps(Vector front, Vector back, Vector* steps) const {
        // The shift to the top of the lane drops what `front` and `back` have above their low numbers.
        const Vector bySlot[] = {front, _mm256_srli_epi32(front, 16), back, _mm256_srli_epi32(back, 16)};
#pragma GCC unroll 4
        for (unsigned a = 0; a < Inputs; ++a) {
            const Vector fraction = bySlot[firstSlot(Inputs) + a];
            steps[a] = _mm256_or_si256(_mm256_slli_epi32(fraction, kStrideBits), strides_[a]);
#pragma GCC unroll 4
            for (unsigned i = a; i > 0; --i) {
                const Vector larger = _mm256_max_epu32(steps[i - 1], steps[i]);
                steps[i] = _mm256_min_epu32(steps[i - 1], steps[i]);
                steps[i - 1] = larger;
            }
        }
    }

    Vector topCode_, cellMask_, lastUnstretched_, cell_, planesPerNode_, stridesInPlane_;
    Vector strides_[Inputs];
    __m128i cellShift_;
};

}  // namespace zoepcm::kernels::avx2
