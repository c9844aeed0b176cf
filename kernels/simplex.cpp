// Simplex interpolation for any number of inputs, one pixel at a time.
#include "kernels/simplex.h"

#include "base/processor.h"
#include "kernels/simplex_avx2.h"

namespace zoepcm::kernels {
namespace {

// A step along an axis is one word, the fraction above the axis's number, so that steps sort by fraction.
constexpr unsigned kAxisBits = 4;

template <size_t N>
void sortDescending(std::array<uint32_t, N>& keys) {
#pragma GCC unroll 10
    for (size_t end = 1; end < N; ++end) {
#pragma GCC unroll 10
        for (size_t i = end; i > 0; --i) {
            const uint32_t a = keys[i - 1];
            const uint32_t b = keys[i];
            // Arithmetic instead of a branch, which scattered colours would mispredict half the time.
            const uint32_t swap = (a ^ b) & -uint32_t{a < b};
            keys[i - 1] = a ^ swap;
            keys[i] = b ^ swap;
        }
    }
}

template <unsigned Inputs, typename Node>
class Simplex {
public:
    Simplex(const Lattice& lattice, const Node* nodes) : lattice_(lattice), nodes_(nodes) {
        for (unsigned a = 0; a < Inputs; ++a) {
            firstStretched_[a] = firstStretchedCode<Node>(lattice, lattice.axes[a]);
        }
    }

    template <typename Slot, typename Count>
    void operator()(const std::array<Slot, Inputs>& inputs, Count outputCount, Slot* results) const {
        const unsigned outputs = outputCount;
        std::array<uint32_t, Inputs> steps;
        std::array<const Node*, Inputs + 1> corners;
        corners[0] = nodes_;
#pragma GCC unroll 10
        for (unsigned a = 0; a < Inputs; ++a) {
            const uint32_t code = inputCode<Node>(lattice_, inputs[a]);
            corners[0] += (code >> lattice_.axes[a].shift) * lattice_.axes[a].stride;
            steps[a] = fraction(a, code) << kAxisBits | a;
        }
        // The corner between two equal fractions weighs nothing, so their order does not matter.
        sortDescending(steps);

        std::array<uint32_t, Inputs + 1> weights;
        weights[0] = lattice_.unit();
#pragma GCC unroll 10
        for (unsigned i = 0; i < Inputs; ++i) {
            corners[i + 1] = corners[i] + lattice_.axes[steps[i] & maxCode(kAxisBits)].stride;
            weights[i + 1] = steps[i] >> kAxisBits;
            weights[i] -= weights[i + 1];
        }

#pragma GCC unroll 4
        for (unsigned k = 0; k < outputs; ++k) {
            uint32_t sum = 0;
#pragma GCC unroll 11
            for (unsigned i = 0; i <= Inputs; ++i) sum += weights[i] * corners[i][k];
            results[k] = static_cast<Slot>(sum >> lattice_.unitShift);
        }
    }

private:
    // How far a code lies into its cell, in the unit of the weights.
    uint32_t fraction(unsigned a, uint32_t code) const {
        const Axis& axis = lattice_.axes[a];
        const uint32_t inCell = (code & (axis.cell() - 1)) + (code >= firstStretched_[a]);
        return inCell << (lattice_.unitShift - axis.shift);
    }

    Lattice lattice_;  // a copy, which stores to the pixels cannot alias
    const Node* nodes_;
    std::array<uint32_t, Inputs> firstStretched_{};
};

// Counts up to the number of inputs, to make it a constant.
template <unsigned Inputs = 1, typename Node, typename Slot>
void interpolate(const Lattice& lattice, const Node* nodes, Slot* pixels, size_t count, Leading leading) {
    if (lattice.inputs == Inputs) {
        walkPixels<Inputs>(pixels, count, lattice.outputs, leading, Simplex<Inputs, Node>(lattice, nodes));
    } else if constexpr (Inputs < MOX_MAX_CHANNELS) {
        // No operator takes two inputs.
        interpolate<Inputs == 1 ? 3 : Inputs + 1>(lattice, nodes, pixels, count, leading);
    }
}

}  // namespace

template <typename Node, typename Slot>
void interpolateSimplexScalar(const Lattice& lattice, const Node* nodes, Slot* pixels, size_t count,
                              Leading leading) {
    if (!hasSimplexLayout(lattice.inputs, lattice.outputs)) return;
    interpolate(lattice, nodes, pixels, count, leading);
}

template <typename Node, typename Slot>
void interpolateSimplex(const Lattice& lattice, const Node* nodes, Slot* pixels, size_t count,
                        Leading leading) {
    const size_t done = hasAvx2() ? interpolateSimplexAvx2(lattice, nodes, pixels, count, leading) : 0;
    if (done == count) return;
    // The vector kernel takes only narrow pixels that stay narrow.
    interpolateSimplexScalar(lattice, nodes, pixels + done * kNarrowSlots, count - done, leading);
}

template void interpolateSimplex(const Lattice&, const uint8_t*, uint8_t*, size_t, Leading);
template void interpolateSimplex(const Lattice&, const uint8_t*, uint16_t*, size_t, Leading);
template void interpolateSimplex(const Lattice&, const uint16_t*, uint16_t*, size_t, Leading);
template void interpolateSimplexScalar(const Lattice&, const uint8_t*, uint8_t*, size_t, Leading);
template void interpolateSimplexScalar(const Lattice&, const uint8_t*, uint16_t*, size_t, Leading);
template void interpolateSimplexScalar(const Lattice&, const uint16_t*, uint16_t*, size_t, Leading);

}  // namespace zoepcm::kernels
