// Simplex interpolation, which is linear with one input and tetrahedral with three. A pixel walks from the
// lowest corner of its cell to the highest, along the axis of its largest fraction first, and each corner on
// the way weighs the difference of two neighbouring fractions.
#pragma once

#include "kernels/lattice.h"
#include "kernels/pixel_walk.h"

namespace zoepcm::kernels {

// The codes from this one on count as one more, so that the top code lands exactly on the last node. Grids of
// bytes start one code earlier, and so reach that node even when a cell has only one or two codes.
template <typename Node>
constexpr uint32_t firstStretchedCode(const Lattice& lattice, const Axis& axis) {
    const uint32_t stretched = (axis.cell() - 1) / 2 + (sizeof(Node) == 1 ? 1 : 0);
    return maxCode(lattice.bits) + 1 - stretched;
}

// From up to four inputs there is no layout for two outputs.
constexpr bool hasSimplexLayout(unsigned inputs, unsigned outputs) {
    return fitsPixel(outputs) && (inputs > kNarrowSlots || outputs != 2);
}

// Converts pixels in place, by the fastest way that the processor has. Where hasSimplexLayout says no it does
// nothing. It exists for byte nodes with slots of either size, and for 16-bit nodes with 16-bit slots.
template <typename Node, typename Slot>
void interpolateSimplex(const Lattice& lattice, const Node* nodes, Slot* pixels, size_t count,
                        Leading leading);

// The plain way, which defines the result.
template <typename Node, typename Slot>
void interpolateSimplexScalar(const Lattice& lattice, const Node* nodes, Slot* pixels, size_t count,
                              Leading leading);

}  // namespace zoepcm::kernels
