// Pyramid interpolation as an operator: what the 8-bit and the high-precision Inits and Runs share.
#pragma once

#include "kernels/grid_state.h"
#include "kernels/pyramid.h"

namespace zoepcm::kernels {

// Takes both tables over, unless it fails. `gridBits` is the log2 of the cells on an axis.
template <typename Node>
NewGridState newPyramidState(EngineContext* context, unsigned gridBits, unsigned bits, unsigned outputs,
                             Node* nodes, Node* centres) {
    constexpr unsigned kMinGridBits = 3;  // 9 points
    constexpr unsigned kMaxGridBits = 5;  // 33 points
    if (gridBits < kMinGridBits) return MOX_ERR_GRID_TOO_COARSE;
    if (gridBits > kMaxGridBits || !fitsPixel(outputs)) return MOX_ERR_CONFIGURATION;
    const uint32_t cells = uint32_t{1} << gridBits;
    TRY_ASSIGN(const Lattice lattice, evenLattice(kPyramidInputs, cells + 1, bits, outputs, sizeof(Node)));
    TRY_ASSIGN(auto state, newGridState(context, lattice, nodes));
    state->template tables<Node>().centres = Block<Node>(context, centres, cells * cells * cells * outputs);
    return state;
}

template <typename Node, typename Slot>
EngineError runPyramid(EngineContext* context, void* pixels, void* state, uint16_t count) {
    const auto convert = [](GridState& grid, Slot* slots, size_t pixelCount) {
        const auto& [nodes, centres] = grid.tables<Node>();
        if (!nodes || !centres) return MOX_ERR_MISSING_ARGUMENT;
        interpolatePyramid(grid.lattice, nodes.data(), centres.data(), slots, pixelCount);
        return MOX_OK;
    };
    return runOperator<GridState, Slot>(context, pixels, state, count, convert, MOX_ERR_MISSING_ARGUMENT);
}

}  // namespace zoepcm::kernels
