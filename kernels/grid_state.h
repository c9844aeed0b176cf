// The one state that all interpolation operators have, and the steps of Init, Run and Kill that they share.
#pragma once

#include <tuple>

#include "engine/core/operator.h"
#include "kernels/leading.h"
#include "kernels/simplex.h"

namespace zoepcm::kernels {

template <typename Node>
struct GridTables {
    Block<Node> nodes;
    Block<Node> centres;  // only for pyramids
};

struct GridState {
    template <typename Node>
    GridTables<Node>& tables() {
        return std::get<GridTables<Node>>(bySize);
    }

    Lattice lattice;
    // Only one is filled, so that whoever expects the other size of node finds no grid instead of a wrong
    // one.
    std::tuple<GridTables<uint8_t>, GridTables<uint16_t>> bySize;
    bool forMmx = false;  // made for a variant that does not exist; no Run takes it
};

template <typename Node>
std::span<Node> nodesOf(void* state) {
    return state ? static_cast<GridState*>(state)->tables<Node>().nodes.span() : std::span<Node>();
}

using NewGridState = Result<Owned<GridState>>;

// Takes the tables over, unless it fails.
template <typename Node>
NewGridState newGridState(EngineContext* context, const Lattice& lattice, Node* nodes,
                          Node* centres = nullptr) {
    TRY_ASSIGN(auto state, createState<GridState>(context));
    state->lattice = lattice;
    const size_t centreValues =
        centres ? size_t{lattice.outputs} << 3 * (lattice.bits - lattice.unitShift) : 0;
    state->template tables<Node>() = {{context, nodes, lattice.values}, {context, centres, centreValues}};
    return state;
}

// For either parameter record with a number of points for each axis.
template <typename Params>
NewGridState newPerAxisState(EngineContext* context, const Params& params, unsigned inputs, unsigned bits) {
    if (params.inputs != inputs || !hasSimplexLayout(inputs, params.outputs)) return MOX_ERR_CONFIGURATION;
    const std::span points(params.gridPoints, inputs);
    TRY_ASSIGN(const Lattice lattice, perAxisLattice(points, bits, params.outputs, sizeof *params.grid));
    return newGridState(context, lattice, params.grid);
}

// As initOperator, but without a context *state is left alone.
template <typename Params, typename Build>
EngineError initGridOperator(EngineContext* context, const Params* params, void** state, Build build) {
    return context ? initOperator(context, params, state, build) : MOX_ERR_NO_CONTEXT;
}

// Calls `convert(lattice, nodes, slots, count)`, which answers an EngineError.
template <typename Node, typename Slot, typename Convert>
EngineError runGridOperator(EngineContext* context, void* pixels, void* state, uint16_t count,
                            Convert convert) {
    const auto run = [&](GridState& grid, Slot* slots, size_t slotCount) -> EngineError {
        const Node* nodes = grid.tables<Node>().nodes.data();
        if (!nodes || grid.forMmx) return MOX_ERR_MISSING_ARGUMENT;
        return convert(grid.lattice, nodes, slots, slotCount);
    };
    return runOperator<GridState, Slot>(context, pixels, state, count, run, MOX_ERR_NO_XFORM);
}

template <typename Node, typename Slot>
EngineError runSimplex(EngineContext* context, void* pixels, void* state, uint16_t count, LeadingRule leading,
                       EngineError withoutLayout = MOX_OK) {
    const auto convert = [&](const Lattice& lattice, const Node* nodes, Slot* slots, size_t slotCount) {
        if (!hasSimplexLayout(lattice.inputs, lattice.outputs)) return withoutLayout;
        interpolateSimplex(lattice, nodes, slots, slotCount, leading(lattice));
        return MOX_OK;
    };
    return runGridOperator<Node, Slot>(context, pixels, state, count, convert);
}

// The work of the exported inner loops, which are told the geometry instead of being given a state.
template <typename Node, typename Slot>
void simplexKernel(Slot* pixels, uint16_t count, const Node* nodes, std::span<const uint32_t> shifts,
                   uint32_t bits, uint32_t outputs, LeadingRule leading) {
    const auto lattice = latticeOfCells(shifts, bits, outputs, sizeof(Node));
    if (lattice) interpolateSimplex(*lattice, nodes, pixels, count, leading(*lattice));
}

inline EngineError killGridOperator(EngineContext* context, void* state,
                                    EngineError missingState = MOX_ERR_NO_XFORM) {
    return killOperator<GridState>(context, state, missingState);
}

}  // namespace zoepcm::kernels
