// Pyramid interpolation, for nodes of either size. Each cell splits into six pyramids that have a face as
// their base and the cell's centre as their apex; a pixel lies in that of the face nearest to it.
#pragma once

#include <zoepcm/lowlevel/interpolation_kernels.h>

#include "kernels/grid_state.h"

namespace zoepcm::kernels {

inline constexpr unsigned kPyramidInputs = 3;
using Triple = std::array<uint32_t, kPyramidInputs>;

inline PyramidChoice choosePyramid(const Triple& fractions, const Triple& strides, uint32_t cell) {
    // The lower faces and then the upper ones, each with the two axes that lie in it.
    static constexpr unsigned kInFace[2 * kPyramidInputs][2] = {{1, 2}, {2, 0}, {0, 1},
                                                                {1, 2}, {0, 2}, {1, 0}};
    const std::array distances = {fractions[0],        fractions[1],        fractions[2],
                                  cell - fractions[0], cell - fractions[1], cell - fractions[2]};
    const auto face = static_cast<size_t>(std::ranges::min_element(distances) - distances.begin());
    const uint32_t distance = distances[face];

    unsigned first = kInFace[face][0];
    unsigned second = kInFace[face][1];
    if (fractions[first] <= fractions[second]) std::swap(first, second);

    PyramidChoice choice{};
    choice.centreWeight = 2 * distance;
    choice.baseWeight = cell - fractions[first] - distance;
    choice.weight1 = fractions[first] - fractions[second];
    choice.weight2 = fractions[second] - distance;
    // No step is taken without a fraction: on the last node it would leave the grid.
    choice.offset1 = fractions[first] != 0 ? strides[first] : 0;
    choice.offset2 = fractions[second] != 0 ? strides[first] + strides[second] : 0;
    if (face >= kPyramidInputs) choice.upperFace[face - kPyramidInputs] = 1;
    return choice;
}

template <typename Node>
class Pyramid {
public:
    Pyramid(const Lattice& lattice, const Node* nodes, const Node* centres)
        : lattice_(lattice), nodes_(nodes), centres_(centres) {}

    template <typename Slot>
    void operator()(const std::array<Slot, kPyramidInputs>& inputs, unsigned outputs, Slot* results) const {
        const unsigned shift = lattice_.unitShift;
        const uint32_t cell = uint32_t{1} << shift;
        Triple indices, fractions, strides;
        for (unsigned a = 0; a < kPyramidInputs; ++a) {
            uint32_t code = inputCode<Node>(lattice_, inputs[a]);
            // All of the last cell but its first code moves up, so that the top code is the last node.
            if (code > maxCode(lattice_.bits) + 1 - cell) ++code;
            indices[a] = code >> shift;
            fractions[a] = code & (cell - 1);
            strides[a] = lattice_.axes[a].stride;
        }
        const PyramidChoice choice = choosePyramid(fractions, strides, cell);

        const Node* base = nodes_;
        for (unsigned a = 0; a < kPyramidInputs; ++a) base += (indices[a] + choice.upperFace[a]) * strides[a];
        // A pixel on a face needs no centre, and on the grid's upper boundary it has none.
        const Node* centre = choice.centreWeight != 0 ? centreOf(indices) : base;
        for (unsigned k = 0; k < outputs; ++k) {
            const uint32_t sum = choice.centreWeight * centre[k] + choice.baseWeight * base[k] +
                                 choice.weight1 * base[choice.offset1 + k] +
                                 choice.weight2 * base[choice.offset2 + k];
            results[k] = static_cast<Slot>(sum >> shift);
        }
    }

private:
    const Node* centreOf(const Triple& indices) const {
        const uint32_t cells = uint32_t{1} << (lattice_.bits - lattice_.unitShift);
        return centres_ + ((indices[0] * cells + indices[1]) * cells + indices[2]) * lattice_.outputs;
    }

    Lattice lattice_;
    const Node* nodes_;
    const Node* centres_;
};

template <typename Node, typename Slot>
void interpolatePyramid(const Lattice& lattice, const Node* nodes, const Node* centres, Slot* pixels,
                        size_t count) {
    walkPixels<kPyramidInputs>(pixels, count, lattice.outputs, Leading::Kept,
                               Pyramid(lattice, nodes, centres));
}

// The work of the exported inner loops, which are told the geometry instead of being given a state.
template <typename Node, typename Slot>
void pyramidKernel(Slot* pixels, uint16_t count, const Node* nodes, const Node* centres, uint32_t outputs,
                   uint32_t bits, uint32_t shift) {
    const auto lattice = latticeOfCells(Triple{shift, shift, shift}, bits, outputs, sizeof(Node));
    if (lattice && fitsPixel(outputs)) interpolatePyramid(*lattice, nodes, centres, pixels, count);
}

// `gridBits` is the log2 of the cells on an axis.
template <typename Node>
NewGridState newPyramidState(EngineContext* context, unsigned gridBits, unsigned bits, unsigned outputs,
                             Node* nodes, Node* centres) {
    constexpr unsigned kMinGridBits = 3;
    constexpr unsigned kMaxGridBits = 5;
    if (gridBits < kMinGridBits) return MOX_ERR_GRID_TOO_COARSE;
    if (gridBits > kMaxGridBits || !fitsPixel(outputs)) return MOX_ERR_CONFIGURATION;
    const uint32_t points = (uint32_t{1} << gridBits) + 1;
    TRY_ASSIGN(const Lattice lattice, evenLattice(kPyramidInputs, points, bits, outputs, sizeof(Node)));
    return newGridState(context, lattice, nodes, centres);
}

template <typename Node, typename Slot>
EngineError runPyramid(EngineContext* context, void* pixels, void* state, uint16_t count) {
    const auto convert = [](GridState& grid, Slot* slots, size_t slotCount) {
        const auto& [nodes, centres] = grid.tables<Node>();
        if (!nodes || !centres) return MOX_ERR_MISSING_ARGUMENT;
        interpolatePyramid(grid.lattice, nodes.data(), centres.data(), slots, slotCount);
        return MOX_OK;
    };
    return runOperator<GridState, Slot>(context, pixels, state, count, convert, MOX_ERR_MISSING_ARGUMENT);
}

}  // namespace zoepcm::kernels
