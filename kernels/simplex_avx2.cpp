// The vector twin of simplex.cpp: the loop over groups of pixels, and the choice of the grids that it takes.
// It reads a grid where it lies, so a state needs no tables for it.
#include "kernels/simplex_avx2.h"

#include "kernels/simplex_blend_avx2.h"
#include "kernels/simplex_paths_avx2.h"

namespace zoepcm::kernels {
namespace {

using namespace avx2;

constexpr size_t kBatchGroups = 16;  // whose paths are found in one go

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
    const Vector kept = _mm256_andnot_si256(outputMask, inEachLane(leading == Leading::Kept ? ~0U : 0));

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

// Whether all axes are alike, and codes, weights and strides fit the room that they get in a lane.
template <typename Node>
bool fitsLanes(const Lattice& lattice) {
    constexpr unsigned kMaxBits = 15;  // codes are compared as signed 16-bit numbers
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
