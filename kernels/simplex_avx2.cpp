// The vector twin of simplex.cpp. It reads the grid where it lies, so a state needs no tables for it.
#include "kernels/simplex_avx2.h"

#include "base/bytes.h"
#include "kernels/pixel_group_avx2.h"

namespace zoepcm::kernels {
namespace {

constexpr size_t kBatchGroups = 16;  // whose paths are found in one go

// A step along an axis is one word, the fraction above the stride, so that steps sort by their fractions.
constexpr int kStrideBits = 20;

// ---- From codes to corners and weights ----

// The ways of eight pixels through their cells. The last corner needs no offset: it lies opposite the first.
template <unsigned Inputs>
struct Paths {
    static constexpr unsigned kPairs = Inputs / 2 + 1;

    Vector weights[kPairs];  // of two corners in each lane
    uint32_t offsets[Inputs][kGroupPixels];
};

template <unsigned Inputs, typename Node>
class PathFinder {
public:
    ZOEPCM_AVX2_INLINE explicit PathFinder(const Lattice& lattice) {
        const Axis& last = lattice.axes[Inputs - 1];
        const uint32_t rowStride = lattice.axes[Inputs - 2].stride;
        const uint32_t lastPlain = firstStretchedCode<Node>(lattice, last) - 1;
        top_ = halves(maxCode(lattice.bits), maxCode(lattice.bits));
        cellMask_ = halves(last.cell() - 1, last.cell() - 1);
        lastPlain_ = halves(lastPlain, lastPlain);
        cell_ = words(last.cell());
        shift_ = _mm_cvtsi32_si128(static_cast<int>(last.shift));
        frontPlanes_ = halves(Inputs == 4 ? rowStride / last.stride : 0, 1);
        backStrides_ = halves(rowStride, last.stride);
        for (unsigned a = 0; a < Inputs; ++a) strides_[a] = words(lattice.axes[a].stride);
    }

    ZOEPCM_AVX2_INLINE void find(const Codes& codes, Paths<Inputs>& paths) const {
        const Vector front = limited(codes.front);
        const Vector back = limited(codes.back);
        Vector steps[Inputs];
        sortSteps(fractions(front), fractions(back), steps);

        Vector offset = lowestCorner(front, back);
        Vector weights[Inputs + 2] = {cell_};
#pragma GCC unroll 4
        for (unsigned i = 0; i < Inputs; ++i) {
            _mm256_storeu_si256(reinterpret_cast<Vector*>(paths.offsets[i]), offset);
            offset = _mm256_add_epi32(offset, _mm256_and_si256(steps[i], words(maxCode(kStrideBits))));
            weights[i + 1] = _mm256_srli_epi32(steps[i], kStrideBits);
            weights[i] = _mm256_sub_epi32(weights[i], weights[i + 1]);
        }
#pragma GCC unroll 3
        for (unsigned i = 0; i < Paths<Inputs>::kPairs; ++i) {
            paths.weights[i] = _mm256_or_si256(weights[2 * i], _mm256_slli_epi32(weights[2 * i + 1], 16));
        }
    }

private:
    ZOEPCM_AVX2_INLINE Vector limited(Vector codes) const {
        return sizeof(Node) == 1 ? _mm256_and_si256(codes, top_) : _mm256_min_epu16(codes, top_);
    }

    ZOEPCM_AVX2_INLINE Vector fractions(Vector codes) const {
        return _mm256_sub_epi16(_mm256_and_si256(codes, cellMask_), _mm256_cmpgt_epi16(codes, lastPlain_));
    }

    ZOEPCM_AVX2_INLINE Vector lowestCorner(Vector front, Vector back) const {
        const Vector plane = _mm256_madd_epi16(_mm256_srl_epi16(front, shift_), frontPlanes_);
        const Vector inPlane = _mm256_madd_epi16(_mm256_srl_epi16(back, shift_), backStrides_);
        return _mm256_add_epi32(_mm256_mullo_epi32(plane, strides_[Inputs - 3]), inPlane);
    }

    // The largest fraction first.
    ZOEPCM_AVX2_INLINE void sortSteps(Vector front, Vector back, Vector* steps) const {
        const Vector bySlot[] = {front, _mm256_srli_epi32(front, 16), back, _mm256_srli_epi32(back, 16)};
#pragma GCC unroll 4
        for (unsigned a = 0; a < Inputs; ++a) {
            steps[a] =
                _mm256_or_si256(_mm256_slli_epi32(bySlot[firstSlot(Inputs) + a], kStrideBits), strides_[a]);
#pragma GCC unroll 4
            for (unsigned i = a; i > 0; --i) {
                const Vector larger = _mm256_max_epu32(steps[i - 1], steps[i]);
                steps[i] = _mm256_min_epu32(steps[i - 1], steps[i]);
                steps[i - 1] = larger;
            }
        }
    }

    Vector top_, cellMask_, lastPlain_, cell_, frontPlanes_, backStrides_;
    Vector strides_[Inputs];
    __m128i shift_;
};

// ---- From corners and weights to results ----

// Where one corner of each of eight pixels is read.
template <typename Node>
struct Addresses {
    ZOEPCM_AVX2_INLINE const Node* operator[](size_t lane) const { return nodes + offsets[lane] - before; }

    const Node* nodes;
    const uint32_t* offsets;
    unsigned before;
};

// The nodes of two lanes by turns. Single loads are faster than the gather instructions.
ZOEPCM_AVX2_INLINE Vector fetchPair(const Addresses<uint8_t>& at, size_t lane) {
    return _mm256_blend_epi32(words(loadUnaligned<uint32_t>(at[lane])),
                              words(loadUnaligned<uint32_t>(at[lane + 1])), 0xAA);
}

ZOEPCM_AVX2_INLINE Vector fetchPair(const Addresses<uint16_t>& at, size_t lane) {
    const Vector first = _mm256_broadcastq_epi64(_mm_loadu_si64(at[lane]));
    const Vector second = _mm256_broadcastq_epi64(_mm_loadu_si64(at[lane + 1]));
    return _mm256_blend_epi32(first, second, 0xCC);
}

// Four values from each address.
ZOEPCM_AVX2_INLINE Group<uint8_t> fetch(const Addresses<uint8_t>& at) {
    const Vector low = _mm256_blend_epi32(fetchPair(at, 0), fetchPair(at, 2), 0xCC);
    const Vector high = _mm256_blend_epi32(fetchPair(at, 4), fetchPair(at, 6), 0xCC);
    return {{_mm256_blend_epi32(low, high, 0xF0)}};
}

ZOEPCM_AVX2_INLINE Group<uint16_t> fetch(const Addresses<uint16_t>& at) {
    return {{_mm256_blend_epi32(fetchPair(at, 0), fetchPair(at, 4), 0xF0),
             _mm256_blend_epi32(fetchPair(at, 2), fetchPair(at, 6), 0xF0)}};
}

// The weighted sums of a group's corners, which come in pairs.
template <typename Node>
class Sums;

template <>
class Sums<uint8_t> {
public:
    static constexpr unsigned kMaxShift = 6;  // a weight is a signed byte

    ZOEPCM_AVX2_INLINE void add(const Group<uint8_t>& a, const Group<uint8_t>& b, Vector weights) {
        const Vector spreadLow = inBothHalves(_mm_setr_epi8(0, 2, 0, 2, 0, 2, 0, 2, 4, 6, 4, 6, 4, 6, 4, 6));
        const Vector spreadHigh = _mm256_add_epi8(spreadLow, _mm256_set1_epi8(8));
        accumulate(low_, _mm256_unpacklo_epi8(a.part[0], b.part[0]), _mm256_shuffle_epi8(weights, spreadLow));
        accumulate(high_, _mm256_unpackhi_epi8(a.part[0], b.part[0]),
                   _mm256_shuffle_epi8(weights, spreadHigh));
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

// The multiplication is signed, so values are moved down by half their range. The weights add up to one,
// which moves the result by just as much.
template <>
class Sums<uint16_t> {
public:
    static constexpr unsigned kMaxShift = 31 - kStrideBits;  // a fraction shares a word with a stride

    ZOEPCM_AVX2_INLINE void add(const Group<uint16_t>& a, const Group<uint16_t>& b, Vector weights) {
        accumulate<0>(_mm256_unpacklo_epi16(a.part[0], b.part[0]), weights);
        accumulate<1>(_mm256_unpackhi_epi16(a.part[0], b.part[0]), weights);
        accumulate<2>(_mm256_unpacklo_epi16(a.part[1], b.part[1]), weights);
        accumulate<3>(_mm256_unpackhi_epi16(a.part[1], b.part[1]), weights);
    }

    ZOEPCM_AVX2_INLINE Group<uint16_t> shifted(__m128i shift) const {
        return {
            {moved(_mm256_packs_epi32(_mm256_sra_epi32(sums_[0], shift), _mm256_sra_epi32(sums_[1], shift))),
             moved(
                 _mm256_packs_epi32(_mm256_sra_epi32(sums_[2], shift), _mm256_sra_epi32(sums_[3], shift)))}};
    }

private:
    ZOEPCM_AVX2_INLINE static Vector moved(Vector values) {
        return _mm256_xor_si256(values, _mm256_set1_epi16(INT16_MIN));
    }

    template <int Lane>
    ZOEPCM_AVX2_INLINE void accumulate(Vector values, Vector weights) {
        const Vector weight = _mm256_shuffle_epi32(weights, _MM_SHUFFLE(Lane, Lane, Lane, Lane));
        sums_[Lane] = _mm256_add_epi32(sums_[Lane], _mm256_madd_epi16(moved(values), weight));
    }

    Vector sums_[4]{};
};

template <unsigned Inputs, unsigned Outputs, typename Node>
class Blender {
public:
    ZOEPCM_AVX2_INLINE Blender(const Lattice& lattice, const Node* nodes)
        : shift_(_mm_cvtsi32_si128(static_cast<int>(lattice.unitShift))), nodes_(nodes) {
        for (unsigned a = 0; a < Inputs; ++a) diagonal_ += lattice.axes[a].stride;
    }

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
    // Right-aligned like a pixel. Three values are read along with a fourth: the one before them, except at
    // the lowest corner, which may be the first node but is never the last. So no read leaves the grid.
    template <unsigned Index>
    ZOEPCM_AVX2_INLINE Group<Node> corner(const Paths<Inputs>& paths) const {
        constexpr unsigned kBefore = firstSlot(Outputs);
        if constexpr (Index == Inputs) {
            return fetch(Addresses<Node>{nodes_ + diagonal_, paths.offsets[0], kBefore});
        } else if constexpr (Index > 0 || kBefore == 0) {
            return fetch(Addresses<Node>{nodes_, paths.offsets[Index], kBefore});
        } else {
            Group<Node> values = fetch(Addresses<Node>{nodes_, paths.offsets[0], 0});
#pragma GCC unroll 2
            for (Vector& part : values.part) part = _mm256_slli_si256(part, sizeof(Node));
            return values;
        }
    }

    __m128i shift_;
    const Node* nodes_;
    size_t diagonal_ = 0;
};

// Finds the paths of a batch before it blends any, so that the reads from the grid wait for no arithmetic. A
// group that repeats the one before it takes the same results.
template <unsigned Inputs, unsigned Outputs, typename Node, typename Slot>
ZOEPCM_AVX2 void convert(const Lattice& lattice, const Node* nodes, Slot* pixels, size_t groups,
                         Leading leading) {
    using Pixels = Group<Slot>;
    const PathFinder<Inputs, Node> finder(lattice);
    const Blender<Inputs, Outputs, Node> blender(lattice, nodes);
    const Vector inputMask = Pixels::maskOf(Inputs);
    const Vector outputMask = Pixels::maskOf(Outputs);
    const Vector kept = _mm256_andnot_si256(outputMask, words(leading == Leading::Kept ? ~0U : 0));

    Paths<Inputs> paths[kBatchGroups];
    bool repeats[kBatchGroups];
    Pixels previous{};
    Pixels results{};
    for (size_t done = 0; done < groups; done += kBatchGroups) {
        const size_t batch = std::min(kBatchGroups, groups - done);
        Slot* first = pixels + done * Pixels::kSlots;
        for (size_t i = 0; i < batch; ++i) {
            const Pixels inputs = Pixels::load(first + i * Pixels::kSlots);
            repeats[i] = inputs.equals(previous, inputMask) && done + i > 0;
            if (!repeats[i]) finder.find(codesOf(inputs), paths[i]);
            previous = inputs;
        }
        for (size_t i = 0; i < batch; ++i) {
            if (!repeats[i]) results = blender.template blend<Slot>(paths[i]);
            results.template store<Outputs == kNarrowSlots>(first + i * Pixels::kSlots, outputMask, kept);
        }
    }
}

template <typename Node>
bool fitsLanes(const Lattice& lattice) {
    constexpr unsigned kMaxBits = 15;  // codes are compared as signed halves
    const auto axes = std::span(lattice.axes).first(lattice.inputs);
    const bool even =
        std::ranges::all_of(axes, [&](const Axis& axis) { return axis.shift == lattice.unitShift; });
    return even && lattice.bits <= kMaxBits && lattice.unitShift <= Sums<Node>::kMaxShift &&
           axes[0].stride <= maxCode(kStrideBits);
}

}  // namespace

template <typename Node, typename Slot>
size_t interpolateSimplexAvx2(const Lattice& lattice, const Node* nodes, Slot* pixels, size_t count,
                              Leading leading) {
    const auto isThreeOrFour = [](unsigned channels) { return channels == 3 || channels == 4; };
    if (!isThreeOrFour(lattice.inputs) || !isThreeOrFour(lattice.outputs)) return 0;
    if (count < kGroupPixels || leading == Leading::CopiedOnRepeat || !fitsLanes<Node>(lattice)) return 0;

    const auto fromThree = lattice.outputs == 3 ? convert<3, 3, Node, Slot> : convert<3, 4, Node, Slot>;
    const auto fromFour = lattice.outputs == 3 ? convert<4, 3, Node, Slot> : convert<4, 4, Node, Slot>;
    (lattice.inputs == 3 ? fromThree : fromFour)(lattice, nodes, pixels, count / kGroupPixels, leading);
    return count - count % kGroupPixels;
}

template size_t interpolateSimplexAvx2(const Lattice&, const uint8_t*, uint8_t*, size_t, Leading);
template size_t interpolateSimplexAvx2(const Lattice&, const uint8_t*, uint16_t*, size_t, Leading);
template size_t interpolateSimplexAvx2(const Lattice&, const uint16_t*, uint16_t*, size_t, Leading);

}  // namespace zoepcm::kernels
