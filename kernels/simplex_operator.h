// Simplex interpolation as an operator: what the Inits and Runs of its five families share, whatever the size
// of their nodes.
#pragma once

#include "kernels/grid_state.h"
#include "kernels/leading.h"
#include "kernels/simplex.h"

namespace zoepcm::kernels {

// From an IntrpParams or an IntrpHQParams, for an Init that takes `inputs` inputs.
template <typename Params>
NewGridState newEvenState(EngineContext* context, const Params& params, unsigned inputs, unsigned bits) {
    if (params.inputs != inputs) return MOX_ERR_CONFIGURATION;
    // With up to four inputs it is the Run that looks at the number of outputs.
    if (inputs > kNarrowSlots && !fitsPixel(params.outputs)) return MOX_ERR_CONFIGURATION;
    TRY_ASSIGN(const Lattice lattice,
               evenLattice(inputs, params.gridPoints, bits, params.outputs, sizeof *params.grid));
    return newGridState(context, lattice, params.grid);
}

// The same from an IntrpCrvParams or an IntrpCrvHQParams.
template <typename Params>
NewGridState newPerAxisState(EngineContext* context, const Params& params, unsigned inputs, unsigned bits) {
    if (params.inputs != inputs || !hasSimplexLayout(inputs, params.outputs)) return MOX_ERR_CONFIGURATION;
    const std::span points(params.gridPoints, inputs);
    TRY_ASSIGN(const Lattice lattice, perAxisLattice(points, bits, params.outputs, sizeof *params.grid));
    return newGridState(context, lattice, params.grid);
}

// Answers `withoutLayout`, and leaves the pixels alone, when they have no layout for the grid's outputs.
template <typename Node, typename Slot>
EngineError runSimplex(EngineContext* context, void* pixels, void* state, uint16_t count, LeadingRule leading,
                       EngineError withoutLayout = MOX_OK) {
    const auto convert = [&](const Lattice& lattice, const Node* nodes, Slot* slots, size_t pixelCount) {
        if (!hasSimplexLayout(lattice.inputs, lattice.outputs)) return withoutLayout;
        interpolateSimplex(lattice, nodes, slots, pixelCount, leading(lattice));
        return MOX_OK;
    };
    return runGridOperator<Node, Slot>(context, pixels, state, count, convert);
}

}  // namespace zoepcm::kernels
