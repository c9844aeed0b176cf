// The one state that all interpolation operators have, and the steps of Init, Run and Kill that they share.
#pragma once

#include <tuple>

#include "engine/core/operator.h"
#include "kernels/lattice.h"

namespace zoepcm::kernels {

template <typename Node>
struct GridTables {
    Block<Node> nodes;
    Block<Node> centres;  // only for pyramids
};

struct GridState {
    template <typename Node>
    GridTables<Node>& tables() {
        return std::get<GridTables<Node>>(byNodeSize);
    }

    Lattice lattice;
    // Only one is filled: whoever expects the other size of node finds no grid rather than a wrong one.
    std::tuple<GridTables<uint8_t>, GridTables<uint16_t>> byNodeSize;
    bool forMmx = false;  // made by the MMX Init: the working Runs refuse it
};

template <typename Node>
std::span<Node> nodesOf(void* state) {
    return state ? static_cast<GridState*>(state)->tables<Node>().nodes.span() : std::span<Node>();
}

using NewGridState = Result<Owned<GridState>>;

// Takes the nodes over, unless it fails.
template <typename Node>
NewGridState newGridState(EngineContext* context, const Lattice& lattice, Node* nodes) {
    TRY_ASSIGN(auto state, createState<GridState>(context));
    state->lattice = lattice;
    state->template tables<Node>().nodes = Block<Node>(context, nodes, lattice.values);
    return state;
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
    const auto run = [&](GridState& grid, Slot* slots, size_t pixelCount) -> EngineError {
        const Node* nodes = grid.tables<Node>().nodes.data();
        if (!nodes || grid.forMmx) return MOX_ERR_MISSING_ARGUMENT;
        return convert(grid.lattice, nodes, slots, pixelCount);
    };
    return runOperator<GridState, Slot>(context, pixels, state, count, run, MOX_ERR_NO_XFORM);
}

inline EngineError killGridOperator(EngineContext* context, void* state,
                                    EngineError missingState = MOX_ERR_NO_XFORM) {
    return killOperator<GridState>(context, state, missingState);
}

}  // namespace zoepcm::kernels
